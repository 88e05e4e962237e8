#include "screens/form4.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include <QToolTip>

#include "desktop/hard_copy.h"
#include "screens/control_table.h"
#include "screens/core_text.h"
#include "screens/design.h"

namespace tivorel {

namespace {

using enum ControlKind;
using namespace design;
using namespace Qt::StringLiterals;

constexpr TwipsSize kClientArea{15570, 9975};
constexpr TwipsRect kImagePlace{4080, 3120, 3780, 3780};
constexpr TwipsRect kLevelHolderPlace{15000, 3960, 255, 2175};

// The measurement-mode screen as designed, in creation order: title and navigation, instructions,
// the result sentence, the answer pad on its panel, and the print button.
// clang-format off
const ControlSpec kControls[] = {
    {.kind = label, .name = "Label1(0)", .caption = u"Ⅱ 視力測定モード", .place = {360, 120, 2895, 375},
     .font = pgothic(14.25, kBold), .text_colour = kBlack},
    {.kind = button, .name = "Command2", .caption = u"トップ画面へ", .place = {3120, 120, 1335, 375},
     .font = gothic(9), .background = kApricot, .tool_tip = u"設定画面に帰ります"},
    {.kind = button, .name = "Command1", .caption = u"Ⅰ マニュアルモードへ", .place = {4560, 120, 2055, 375},
     .font = gothic(9), .background = kCyan, .tool_tip = u"いろいろな大きさの視標を提示できます"},
    {.kind = button, .name = "Command3", .caption = u"ＥＮＤ", .place = {10680, 120, 855, 375},
     .tool_tip = u"プログラムを終了します"},
    {.kind = label, .name = "Label1(1)", .caption = u"切れ目の方向がわかればボタンを押してお答え下さい",
     .place = {1320, 600, 5535, 375}, .font = pgothic(11.25), .text_colour = kBlue},
    {.kind = label, .name = "Label1(2)", .caption = u"（わからないときは？を押して下さい）",
     .place = {1560, 840, 4575, 375}, .font = pgothic(11.25), .text_colour = kBlue},
    {.kind = label, .name = "Label2", .caption = u"小さい視標はつぶれて見えない場合もあります",
     .place = {1320, 1200, 4935, 375}, .font = pgothic(11.25), .text_colour = kBlue},
    {.kind = label, .name = "Label3(0)", .caption = u"あなたの視力は", .place = {12120, 1680, 2775, 375},
     .font = pgothic(15.75, kBold), .text_colour = kBlack, .shown = kHidden},
    {.kind = label, .name = "Label3(1)", .caption = u"測定距離", .place = {12000, 2040, 1335, 375},
     .font = pgothic(14.25, kBold), .text_colour = kBlack, .shown = kHidden},
    {.kind = text_field, .name = "Text1", .caption = u"300", .place = {13440, 2040, 615, 375},
     .font = pgothic(15.75, kBold), .shown = kHidden},
    {.kind = label, .name = "Label3(2)", .caption = u"ｃｍ で", .place = {14160, 2040, 975, 375},
     .font = pgothic(14.25, kBold), .text_colour = kBlack, .shown = kHidden},
    {.kind = label, .name = "Label4", .place = {12120, 2640, 2535, 375}, .font = pgothic(15.75, kBold),
     .text_colour = kBlack, .background = kCyan, .border = true, .alignment = Alignment::centre,
     .shown = kHidden},
    {.kind = label, .name = "Label3(3)", .caption = u"です", .place = {14640, 2760, 855, 375},
     .font = pgothic(12, kBold), .text_colour = kBlack, .shown = kHidden},
    {.kind = label, .name = "Label5", .caption = u"小数視力", .place = {12360, 3120, 2895, 495},
     .font = pgothic(12), .text_colour = kBlack, .shown = kHidden},
    {.kind = rounded_rectangle, .name = "Shape1", .place = {12240, 3720, 2415, 2655}, .background = kPink,
     .outline_width = 1},
    {.kind = picture_button, .name = "Command4", .place = {13080, 3960, 735, 735}, .background = kWhite,
     .picture = kUp},
    {.kind = picture_button, .name = "Command7", .place = {12360, 4680, 735, 735}, .background = kWhite,
     .picture = kLeft},
    {.kind = button, .name = "Command8", .caption = u"？", .place = {13200, 4800, 495, 495},
     .font = pgothic(14.25, kBold), .tool_tip = u"わからないとき押して下さい"},
    {.kind = picture_button, .name = "Command5", .place = {13800, 4680, 735, 735}, .background = kWhite,
     .picture = kRight},
    {.kind = picture_button, .name = "Command6", .place = {13080, 5400, 735, 735}, .background = kWhite,
     .picture = kDown},
    {.kind = button, .name = "Command9", .caption = u"再測定", .place = {12720, 4560, 1455, 975},
     .font = pgothic(15.75, kBold), .background = kCream, .tool_tip = u"もう一度測定します", .shown = kHidden},
    {.kind = label, .name = "Label1(3)", .caption = u"＜応答ボタン＞", .place = {12120, 6480, 2775, 375},
     .font = pgothic(14.25, kBold), .text_colour = kBlack, .alignment = Alignment::centre,
     .tool_tip = u"切れ目の方向をお答え下さい"},
    {.kind = button, .name = "Command10", .caption = u"ｐｒｉｎｔ", .place = {13200, 8640, 735, 375},
     .tool_tip = u"画面のハードコピー"},
};
// clang-format on

// The answer pad, Command4 .. Command8, and the answer each button gives.
constexpr std::array<std::pair<std::string_view, AnswerButton>, 5> kAnswerPad{{
    {"Command4", AnswerButton::up},
    {"Command5", AnswerButton::right},
    {"Command6", AnswerButton::down},
    {"Command7", AnswerButton::left},
    {"Command8", AnswerButton::unsure},
}};

// The answer keys: the arrows and the number pad's 8 6 2 4 (with Num Lock off it sends the arrows,
// which match as the arrows themselves), and its 5 and 0 for "？" (Clear and Insert with Num Lock
// off).
constexpr KeyButton kAnswerKeys[] = {
    {Qt::Key_Up, "Command4"},
    {Qt::KeypadModifier | Qt::Key_8, "Command4"},
    {Qt::Key_Right, "Command5"},
    {Qt::KeypadModifier | Qt::Key_6, "Command5"},
    {Qt::Key_Down, "Command6"},
    {Qt::KeypadModifier | Qt::Key_2, "Command6"},
    {Qt::Key_Left, "Command7"},
    {Qt::KeypadModifier | Qt::Key_4, "Command7"},
    {Qt::KeypadModifier | Qt::Key_5, "Command8"},
    {Qt::Key_Clear, "Command8"},
    {Qt::KeypadModifier | Qt::Key_0, "Command8"},
    {Qt::Key_Insert, "Command8"},
};

// In the result state the number pad's Enter and a presenter's "next" (Page Down) start the next
// test. While the test runs 再測定 is hidden and they do nothing: the Enter beside "？" must not
// press the focused ｐｒｉｎｔ.
constexpr KeyButton kRemeasureKeys[] = {
    {Qt::KeypadModifier | Qt::Key_Enter, "Command9"},
    {Qt::Key_PageDown, "Command9"},
};

// In a mirror the gap the person sees on the left is on the screen's right.
std::vector<KeyButton> measurement_keys(bool mirrored) {
    std::vector<KeyButton> keys(std::begin(kAnswerKeys), std::end(kAnswerKeys));
    keys.insert(keys.end(), std::begin(kRemeasureKeys), std::end(kRemeasureKeys));
    if (mirrored) {
        for (KeyButton& key : keys) {
            key.button = key.button == "Command5"   ? "Command7"
                         : key.button == "Command7" ? "Command5"
                                                    : key.button;
        }
    }
    return keys;
}

// Tab order; hidden controls are skipped.
constexpr std::array<std::string_view, 11> kTabOrder{
    "Command10", "Text1",    "Command8", "Command7", "Command6", "Command5",
    "Command4",  "Command3", "Command2", "Command1", "Command9",
};

}  // namespace

Form4::Form4(Form4Fields& fields, const ModeContext& context)
    : ModeWindow(context, u"Form4"_s, kClientArea, Placement::system_default),
      fields_(fields),
      timer1_(make_timer(u"Timer1"_s, [this] { staircase_.correct_timer_tick(); })),
      timer2_(make_timer(u"Timer2"_s, [this] { staircase_.wrong_timer_tick(); })),
      staircase_(fields_.counters, *this, timer1_, timer2_, ModeWindow::context().run.chart) {
    make_controls(kControls, *this, context.run.optotype);
    // Made after the labels and the panel, so the E lies over them; buttons and the text field
    // still lie over the E.
    images_ = make_optotype_images(*this, kImagePlace, context.run);
    images_[kUp]->set_shown(true);
    level_holder_ = &make_level_holder(*this, kLevelHolderPlace, last_level(context.run.chart.lines));
    distance_ = &control<QLineEdit>(*this, "Text1");
    set_presentation_controls({.level = level_holder_,
                               .distance = distance_,
                               .images = images_,
                               .counters = &fields_.counters,
                               .flankers = make_flanker_images(*this, kImagePlace, images_, context.run)});
    keep_inputs_on_top(*this);

    remeasure_ = &control<QPushButton>(*this, "Command9");
    logmar_result_ = &control<QLabel>(*this, "Label4");
    logmar_result_place_ = logmar_result_->geometry();
    decimal_result_ = &control<QLabel>(*this, "Label5");
    for (std::size_t i = 0; i < sentence_words_.size(); ++i) {
        sentence_words_[i] = &control<QLabel>(*this, "Label3(" + std::to_string(i) + ")");
    }

    connect_navigation(ModeScreen::manual);
    connect_answer_pad();
    connect_keys(measurement_keys(context.run.mirrored));
    connect(remeasure_, &QPushButton::clicked, this, [this] { staircase_.remeasure(); });
    connect(&control<QPushButton>(*this, "Command10"), &QPushButton::clicked, this, &Form4::print_window);
    order_tabs(*this, kTabOrder);
}

void Form4::load() {
    staircase_.load();
}

QString Form4::print_failure_notice() {
    return u"印刷できませんでした"_s;
}

void Form4::connect_answer_pad() {
    for (std::size_t i = 0; i < kAnswerPad.size(); ++i) {
        const auto [name, answer] = kAnswerPad[i];
        answer_buttons_[i] = &control<QPushButton>(*this, name);
        connect(answer_buttons_[i], &QPushButton::clicked, this,
                [this, answer] { staircase_.press(answer); });
    }
}

Level Form4::level() const {
    return static_cast<Level>(level_holder_->value());
}

void Form4::set_level(Level level) {
    level_holder_->setValue(level);
}

std::string Form4::decimal_mark() const {
    return tivorel::decimal_mark();
}

bool Form4::image_visible(Orientation image) const {
    return images_.at(static_cast<std::size_t>(image))->shown();
}

void Form4::present() {
    hyoji();
}

void Form4::keep_result(const EndTest& end, const ResultTexts& texts) {
    if (context().measured) {
        context().measured({end, texts, distance_->text().toStdString(), decimal_mark()});
    }
}

void Form4::show_result(const ResultTexts& texts) {
    for (QLabel* word : sentence_words_) {
        word->show();
    }
    distance_->show();
    logmar_result_->setText(to_qstring(texts.logmar));
    hold_text(*logmar_result_, logmar_result_place_);
    logmar_result_->show();
    decimal_result_->setText(to_qstring(texts.decimal));
    decimal_result_->show();
}

void Form4::hide_result() {
    logmar_result_->hide();
    decimal_result_->hide();
    for (QLabel* word : sentence_words_) {
        word->hide();
    }
    distance_->hide();
}

void Form4::show_remeasure_button() {
    // Left to itself the focus would pass from a hidden answer button to "ＥＮＤ", where one more
    // key press would end the program before the result is read; it goes to the first control of
    // the tab order instead, as when the window opens.
    const bool answering_by_keyboard =
        std::find(answer_buttons_.begin(), answer_buttons_.end(), focusWidget()) != answer_buttons_.end();
    for (QPushButton* button : answer_buttons_) {
        button->hide();
    }
    remeasure_->show();
    if (answering_by_keyboard) {
        control<QWidget>(*this, kTabOrder.front()).setFocus();
    }
}

void Form4::show_answer_buttons() {
    for (QPushButton* button : answer_buttons_) {
        button->show();
    }
    remeasure_->hide();
}

void Form4::hyoji() {
    // The top screen lets a mode screen open only with usable calibration texts and takes no input
    // while it is open, so the presentation always succeeds here.
    ModeWindow::present(fields_.presentation);
}

void Form4::print_window() {
    auto& print_button = control<QPushButton>(*this, "Command10");
    print_hard_copy(*this, context().seams.printer, context().seams.make_timer, [&print_button] {
        // Told at the button, without a dialog that would stop the test.
        QToolTip::showText(print_button.mapToGlobal(QPoint(0, print_button.height())), print_failure_notice(),
                           &print_button);
    });
}

}  // namespace tivorel
