#include "screens/form2.h"

#include <cmath>
#include <span>
#include <string_view>

#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>

#include "screens/control_table.h"
#include "screens/core_text.h"
#include "screens/design.h"

namespace tivorel {

namespace {

using enum ControlKind;
using namespace design;
using namespace Qt::StringLiterals;

constexpr TwipsSize kClientArea{15900, 9810};
constexpr TwipsRect kImagePlace{4200, 3000, 3780, 3780};
constexpr TwipsRect kLevelHolderPlace{14760, 2760, 375, 2175};

constexpr QChar kIdeographicSpace{0x3000};
constexpr int kGapBeforeUnit = 2;  // pixels between a series field and the unit after it

// The manual-mode screen as designed. Label8 and Label12 hold eight ideographic spaces, over which
// Text2 and Text3 lie.
// clang-format off
const ControlSpec kControls[] = {
    {.kind = label, .name = "Label1", .caption = u"Ⅰ マニュアルモード", .place = {240, 120, 2655, 375},
     .font = gothic(12)},
    {.kind = button, .name = "Command2", .caption = u"トップ画面へ", .place = {2880, 120, 1335, 375},
     .font = gothic(9), .background = kApricot, .tool_tip = u"設定画面に帰ります"},
    {.kind = button, .name = "Command1", .caption = u"Ⅱ 視力測定モードへ", .place = {4320, 120, 1935, 375},
     .font = gothic(9), .background = kGreen, .tool_tip = u"あなたの視力を測ります"},
    {.kind = button, .name = "Command3", .caption = u"END", .place = {10680, 120, 855, 375},
     .tool_tip = u"プログラムを終了します"},
    {.kind = label, .name = "Label2", .caption = u"ボタンを押すと視標の大きさが変わります", .place = {1440, 600, 4455, 375},
     .font = pgothic(11.25), .text_colour = kBlue},
    // Its caption names the chart's lines (line_range_caption).
    {.kind = label, .name = "Label3", .place = {2400, 840, 2655, 255}, .text_colour = kBlue},
    {.kind = label, .name = "Label4(0)", .caption = u"これは測定距離", .place = {12240, 480, 2295, 495},
     .font = pgothic(14.25), .text_colour = kBlack},
    {.kind = text_field, .name = "Text1", .place = {12600, 840, 975, 375},
     .font = pgothic(20.25, kBold), .alignment = Alignment::centre},
    {.kind = label, .name = "Label5", .caption = u"cm で", .place = {13800, 960, 1215, 375},
     .font = pgothic(12, kBold)},
    {.kind = label, .name = "Label7", .caption = u"logMAR 1.0", .place = {12240, 1560, 1935, 375},
     .font = pgothic(15.75, kBold), .background = kPaleCyan, .border = true, .alignment = Alignment::centre,
     .shown = kHidden},
    {.kind = label, .name = "Label6", .caption = u"の視標です", .place = {14280, 1680, 1335, 375},
     .font = pgothic(12)},
    {.kind = label, .name = "Label11", .caption = u"小数視力", .place = {12480, 2040, 1695, 255},
     .font = pgothic(9.75), .shown = kHidden},
    {.kind = rectangle, .name = "Shape1", .place = {12360, 2520, 1575, 3375}, .outline_width = 1},
    {.kind = label, .name = "Label9", .caption = u"大きく", .place = {12600, 2760, 1095, 375},
     .font = pgothic(12), .alignment = Alignment::centre},
    {.kind = button, .name = "Command4", .caption = u"Λ", .place = {12840, 3120, 615, 735},
     .font = gothic(9), .tool_tip = u"ひとつ大きな視標を出します"},
    {.kind = button, .name = "Command5", .caption = u"・", .place = {12840, 3960, 615, 495},
     .tool_tip = u"同じ大きさの視標を出します"},
    {.kind = button, .name = "Command6", .caption = u"V", .place = {12840, 4560, 615, 735},
     .tool_tip = u"ひとつ小さな視標を出します"},
    {.kind = label, .name = "Label10", .caption = u"小さく", .place = {12480, 5520, 1335, 375},
     .font = pgothic(12), .alignment = Alignment::centre},
    {.kind = button, .name = "Command8", .caption = u"連続ランダム提示", .place = {12360, 6240, 1575, 615}},
    {.kind = label, .name = "Label8", .caption = u"提示回数\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000回",
     .place = {12360, 7200, 2535, 255}, .font = pgothic(11.25), .background = kWhite, .shown = kHidden},
    {.kind = text_field, .name = "Text2", .place = {13440, 7080, 855, 495},
     .font = pgothic(14.25), .border = true, .alignment = Alignment::centre, .shown = kHidden},
    {.kind = label, .name = "Label12", .caption = u"提示間隔\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000秒",
     .place = {12360, 7680, 2535, 375}, .font = pgothic(11.25), .shown = kHidden},
    {.kind = text_field, .name = "Text3", .place = {13440, 7560, 855, 495},
     .font = pgothic(14.25), .border = true, .alignment = Alignment::centre, .shown = kHidden},
    {.kind = button, .name = "Command9", .caption = u"START", .place = {12360, 8280, 1095, 615},
     .shown = kHidden},
    {.kind = button, .name = "Command10", .caption = u"STOP", .place = {13680, 8280, 1095, 615},
     .shown = kHidden},
};
// clang-format on

// Labels, images and the rectangle from the bottom up: an E large enough to reach the header or the
// sentence covers those labels, the stepping group's labels stay above it. Buttons and text
// fields lie above them all.
constexpr std::string_view kDrawnBottomToTop[] = {
    "Label1", "Label2",  "Label3",    "Label4(0)", "Label5",    "Label6",
    "Label7", "Shape1",  "Image1(3)", "Image1(2)", "Image1(1)", "Image1(0)",
    "Label9", "Label10", "Label11",   "Label8",    "Label12",
};

// From across the room: a two-button presenter sends Page Up and Page Down, its "blank screen"
// button "." (Logitech) or "B" (PowerPoint's key, which many others send); the number pad with
// Num Lock off sends the arrows and Clear for its 5, which match as the keys themselves.
constexpr KeyButton kSteppingKeys[] = {
    {Qt::Key_PageUp, "Command4"},   {Qt::Key_Up, "Command4"},   {Qt::KeypadModifier | Qt::Key_8, "Command4"},
    {Qt::Key_PageDown, "Command6"}, {Qt::Key_Down, "Command6"}, {Qt::KeypadModifier | Qt::Key_2, "Command6"},
    {Qt::Key_Period, "Command5"},   {Qt::Key_B, "Command5"},    {Qt::KeypadModifier | Qt::Key_5, "Command5"},
    {Qt::Key_Clear, "Command5"},
};

constexpr std::string_view kTabOrder[] = {
    "Command1", "Command2", "Command3", "Command4", "Command5",  "Command6",
    "Text1",    "Command8", "Text2",    "Command9", "Command10", "Text3",
};

// The series' fields in the window.
constexpr std::string_view kSeriesInputs[] = {"Label8", "Text2", "Label12", "Text3"};
constexpr std::string_view kStartStop[] = {"Command9", "Command10"};

void show_controls(const QWidget& window, std::span<const std::string_view> names) {
    for (std::string_view name : names) {
        control<QWidget>(window, name).show();
    }
}

// The designed face sets the ideographic space narrower than the Japanese fonts found here, whose
// full-width blanks would push the unit out of the label's box. The blank run is therefore set
// just wide enough to reach past the field that lies over it, so the line reads as the first word,
// the field, then the unit. The characters stay the designed ones, and so does the label's
// accessible name.
void fit_blank_run(QLabel& label, const QLineEdit& field) {
    const QString caption = label.text();
    const qsizetype first = caption.indexOf(kIdeographicSpace);
    const qsizetype blanks = caption.count(kIdeographicSpace);
    if (first < 0) {
        return;
    }
    const QFontMetricsF metrics(label.font());
    const double run_start = metrics.horizontalAdvance(caption.left(first));
    const double run_end = field.geometry().right() + 1 + kGapBeforeUnit - label.x();
    const double blank = (run_end - run_start) / static_cast<double>(blanks);
    const int blank_font_pixels = static_cast<int>(
        std::ceil(label.font().pixelSize() * blank / metrics.horizontalAdvance(kIdeographicSpace)));
    label.setTextFormat(Qt::RichText);
    label.setText(
        u"<span style=\"white-space:pre\">%1<span style=\"font-size:%2px\">%3</span>%4</span>"_s.arg(
            caption.left(first).toHtmlEscaped(), QString::number(blank_font_pixels),
            caption.mid(first, blanks), caption.mid(first + blanks).toHtmlEscaped()));
}

}  // namespace

Form2::Form2(Form2Fields& fields, const ModeContext& context)
    : ModeWindow(context, u"Form2"_s, kClientArea, Placement::centred),
      fields_(fields),
      series_(fields_.series, *this) {
    make_controls(kControls, *this);
    control<QLabel>(*this, "Label3").setText(to_qstring(line_range_caption(context.run.chart.lines)));
    level_holder_ = &make_level_holder(*this, kLevelHolderPlace, last_level(context.run.chart.lines));
    const OptotypeImages images = make_optotype_images(*this, kImagePlace, context.run);
    for (std::string_view name : kDrawnBottomToTop) {
        control<QWidget>(*this, name).raise();
    }
    set_presentation_controls({.level = level_holder_,
                               .distance = &control<QLineEdit>(*this, "Text1"),
                               .logmar_caption = &control<QLabel>(*this, "Label7"),
                               .decimal_caption = &control<QLabel>(*this, "Label11"),
                               .images = images,
                               .flankers = make_flanker_images(*this, kImagePlace, images, context.run)});
    keep_inputs_on_top(*this);

    count_ = &control<QLineEdit>(*this, "Text2");
    interval_ = &control<QLineEdit>(*this, "Text3");
    fit_blank_run(control<QLabel>(*this, "Label8"), *count_);
    fit_blank_run(control<QLabel>(*this, "Label12"), *interval_);
    count_mark_ = new FieldMark(*count_, count_hint());
    interval_mark_ = new FieldMark(*interval_, interval_hint());
    timer1_ = &make_timer(u"Timer1"_s, [this] { series_.tick(); });

    connect_navigation(ModeScreen::measurement);
    connect_handlers();
    connect_keys(kSteppingKeys);
    order_tabs(*this, kTabOrder);
}

Form2::~Form2() = default;

QString Form2::count_hint() {
    return u"提示回数を数字で入力して下さい"_s;
}

QString Form2::interval_hint() {
    return u"提示間隔を1から32までの秒数で入力して下さい"_s;
}

void Form2::load() {
    series_.load();
    fields_.presentation.zenkai = 0;
    hyoji();
}

void Form2::hyoji() {
    ModeWindow::present(fields_.presentation);
}

void Form2::step_level(int step) {
    const int stepped = level_holder_->value() + step;
    if (stepped >= level_holder_->minimum() && stepped <= level_holder_->maximum()) {
        level_holder_->setValue(stepped);
    }
    hyoji();
}

void Form2::start_series() {
    series_.start(to_utf8(interval_->text()));
    // A refused START sends the examiner to the interval, as the top screen does with a value it
    // refuses.
    if (interval_mark_->is_marked()) {
        interval_mark_->mark();
    }
}

void Form2::connect_handlers() {
    const auto clicked = [this](std::string_view button, auto handler) {
        connect(&control<QPushButton>(*this, button), &QPushButton::clicked, this, handler);
    };
    clicked("Command4", [this] { step_level(-1); });
    clicked("Command5", [this] { hyoji(); });
    clicked("Command6", [this] { step_level(+1); });
    connect(level_holder_, &QScrollBar::valueChanged, this, [this] { hyoji(); });

    clicked("Command8", [this] { series_.reveal(); });
    connect(count_, &QLineEdit::textChanged, this,
            [this](const QString& text) { series_.count_changed(to_utf8(text)); });
    connect(interval_, &QLineEdit::textChanged, this,
            [this](const QString& text) { series_.interval_changed(to_utf8(text)); });
    clicked("Command9", [this] { start_series(); });
    clicked("Command10", [this] { series_.stop(); });
}

std::string Form2::decimal_mark() const {
    return tivorel::decimal_mark();
}

void Form2::show_series_inputs() {
    show_controls(*this, kSeriesInputs);
}

void Form2::show_start_stop() {
    show_controls(*this, kStartStop);
}

void Form2::start_timer(std::int32_t period_ms) {
    timer1_->start(period_ms);
}

void Form2::stop_timer() {
    timer1_->stop();
}

void Form2::present() {
    hyoji();
}

void Form2::mark_field(SeriesField field, FieldProblem) {
    // Checked at every keystroke: the mark must not take the focus or the selection from the user.
    series_mark(field).mark_in_place();
}

void Form2::unmark_field(SeriesField field) {
    series_mark(field).clear();
}

FieldMark& Form2::series_mark(SeriesField field) const {
    return field == SeriesField::count ? *count_mark_ : *interval_mark_;
}

}  // namespace tivorel
