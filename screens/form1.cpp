#include "screens/form1.h"

#include <QCloseEvent>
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

constexpr TwipsSize kClientArea{10500, 8100};

// The top screen as designed, in creation order.
// clang-format off
const ControlSpec kControls[] = {
    {.kind = label, .name = "Label1(0)", .caption = u"Tivorel ", .place = {480, 240, 5895, 615},
     .font = pgothic(26.25, kBold, kItalic), .text_colour = kBrown, .background = kApricot, .border = true,
     .alignment = Alignment::centre},
    // Its caption says what the chart measures (measuring_caption).
    {.kind = label, .name = "Label2(0)", .place = {1440, 960, 5535, 255}, .font = pgothic(12, kBold),
     .text_colour = kBlue},
    {.kind = label, .name = "Label2(1)", .caption = u"トップ画面", .place = {6480, 480, 1455, 255},
     .font = pgothic(12, kBold), .text_colour = kBlack},
    {.kind = button, .name = "Command3", .caption = u"ＥＮＤ", .place = {8160, 360, 975, 495},
     .font = pgothic(9.75), .tool_tip = u"プログラムを終了します"},
    {.kind = label, .name = "Label1(1)", .caption = u"事前準備 ", .place = {480, 1440, 1815, 375},
     .font = pgothic(14.25, kBold), .text_colour = kBlack, .background = kApricot, .border = true,
     .alignment = Alignment::centre, .tool_tip = u"測定の前に視標サイズの調整を行います"},
    {.kind = frame, .name = "Frame1", .place = {480, 1920, 4935, 1695}, .background = kPeach,
     .tool_tip = u"測定距離による視標サイズを調整します"},
    {.kind = label, .name = "Label2(3)", .caption = u"① ＴＶ画面までの距離の入力", .place = {240, 240, 4335, 375},
     .font = pgothic(14.25, kBold), .text_colour = kBlack, .container = "Frame1"},
    {.kind = label, .name = "Label2(4)", .caption = u"あなたの目からＴＶ画面までの距離をメジャーで計って下さい。",
     .place = {600, 600, 2415, 855}, .font = pgothic(11.25), .text_colour = kBlue, .container = "Frame1"},
    {.kind = text_field, .name = "Text1", .caption = u"300", .place = {3480, 720, 735, 495},
     .font = pgothic(18), .border = true, .tool_tip = u"画面までの距離（cm）を入力", .container = "Frame1"},
    {.kind = label, .name = "Label2(6)", .caption = u"ｃｍ", .place = {4320, 840, 495, 375},
     .font = pgothic(15.75), .text_colour = kBlack, .container = "Frame1"},
    {.kind = label, .name = "Label2(5)", .caption = u"（100 cm 以上が望ましい。 cm 単位）",
     .place = {480, 1320, 3735, 255}, .font = pgothic(11.25), .text_colour = kBlack, .container = "Frame1"},
    {.kind = frame, .name = "Frame2", .place = {480, 3720, 4935, 1215}, .background = kPeach,
     .tool_tip = u"画面の解像度による視標サイズを調整します"},
    {.kind = label, .name = "Label2(7)", .caption = u"② 図形の大きさの入力", .place = {240, 240, 3975, 375},
     .font = pgothic(14.25, kBold), .text_colour = kBlack, .container = "Frame2"},
    {.kind = label, .name = "Label2(8)", .caption = u"右の図形のたて、よこの長さを、ものさしで正確に測り入力して下さい。 （mm単位）",
     .place = {600, 600, 4095, 615}, .font = pgothic(11.25), .text_colour = kBlue, .container = "Frame2"},
    {.kind = rectangle, .name = "Shape1", .place = {5640, 1440, 3495, 3495}, .background = kCream,
     .outline_width = 2},
    {.kind = label, .name = "Label2(9)", .caption = u"たて", .place = {5760, 2520, 735, 255},
     .font = pgothic(14.25, kBold), .text_colour = kBlack, .tool_tip = u"四角形のたての長さ（mm）を計って下さい"},
    {.kind = text_field, .name = "Text2", .caption = u"61", .place = {5760, 2880, 735, 495},
     .font = pgothic(18), .border = true, .tool_tip = u"四角形のたての長さ（mm）を計って下さい"},
    {.kind = label, .name = "Label2(11)", .caption = u"ｍｍ", .place = {6600, 3000, 975, 375},
     .font = pgothic(15.75), .text_colour = kBlack},
    {.kind = label, .name = "Label2(10)", .caption = u"よこ", .place = {6840, 3960, 735, 255},
     .font = pgothic(14.25, kBold), .text_colour = kBlack, .tool_tip = u"四角形のよこの長さ（mm）を計って下さい"},
    {.kind = text_field, .name = "Text3", .caption = u"61", .place = {6840, 4320, 735, 495},
     .font = pgothic(18), .border = true, .tool_tip = u"四角形のよこの長さ（mm）を計って下さい"},
    {.kind = label, .name = "Label2(12)", .caption = u"ｍｍ", .place = {7680, 4440, 975, 375},
     .font = pgothic(15.75), .text_colour = kBlack},
    {.kind = label, .name = "Label1(2)", .caption = u"モード選択", .place = {480, 5160, 1815, 375},
     .font = pgothic(14.25, kBold), .text_colour = kBlack, .background = kApricot, .border = true,
     .alignment = Alignment::centre, .tool_tip = u"ⅠまたはⅡを選んで下さい"},
    {.kind = rectangle, .name = "Shape2", .place = {2400, 5160, 6735, 855}, .outline_width = 1},
    {.kind = label, .name = "Label2(2)", .caption = u"Ⅰ マニュアルモード", .place = {2520, 5280, 2775, 255},
     .font = pgothic(12, kBold), .text_colour = kBlack},
    {.kind = label, .name = "Label2(14)", .caption = u"視標をマニュアルで提示します", .place = {3000, 5640, 3615, 495},
     .font = pgothic(11.25), .text_colour = kBlue},
    {.kind = button, .name = "Command1", .caption = u"Ⅰ マニュアルモードへ ", .place = {6480, 5280, 2295, 615},
     .font = gothic(9), .background = kCyan, .tool_tip = u"いろいろな大きさの視標を提示します"},
    {.kind = rectangle, .name = "Shape3", .place = {2400, 6000, 6735, 1095}, .outline_width = 1},
    {.kind = label, .name = "Label2(13)", .caption = u"Ⅱ 視力測定モード", .place = {2520, 6120, 2775, 255},
     .font = pgothic(12, kBold), .text_colour = kBlack},
    {.kind = label, .name = "Label2(15)", .caption = u"視標の向きを答えることによって視力を測定します",
     .place = {3000, 6480, 3135, 495}, .font = pgothic(11.25), .text_colour = kBlue},
    {.kind = button, .name = "Command2", .caption = u"Ⅱ 視力測定モードへ ", .place = {6480, 6240, 2295, 615},
     .font = gothic(9), .background = kGreen, .tool_tip = u"あなたの視力を測ります"},
};
// clang-format on

constexpr std::string_view kTabOrder[] = {"Text1", "Text2", "Text3", "Command1", "Command2", "Command3"};

// What each calibration field expects, said when it holds something else.
QString hint(CalibrationField field) {
    switch (field) {
        case CalibrationField::distance:
            return u"画面までの距離をcmで入力して下さい（0以上）"_s;
        case CalibrationField::vertical:
            return u"四角形のたての長さをmmで入力して下さい（0より大きい数）"_s;
        case CalibrationField::horizontal:
            return u"四角形のよこの長さをmmで入力して下さい（0より大きい数）"_s;
    }
    return {};
}

bool usable(CalibrationField field, const QString& text) {
    return read_calibration_field(field, to_utf8(text), decimal_mark()).has_value();
}

}  // namespace

Form1::Form1(const RunSetup& run) {
    design_window(*this, u"Form1"_s, kClientArea);
    make_controls(kControls, *this);
    control<QLabel>(*this, "Label2(0)").setText(to_qstring(measuring_caption(run.chart.lines)));
    control<QWidget>(*this, "Shape1").lower();
    keep_inputs_on_top(*this);

    const std::array<std::pair<CalibrationField, std::string_view>, 3> fields{
        {{CalibrationField::distance, "Text1"},
         {CalibrationField::vertical, "Text2"},
         {CalibrationField::horizontal, "Text3"}}};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto [field, name] = fields[i];
        auto& text = control<QLineEdit>(*this, name);
        auto* mark = new FieldMark(text, hint(field));
        // The mark goes by itself as soon as the field holds a usable value again.
        connect(&text, &QLineEdit::textChanged, mark, [field, mark](const QString& typed) {
            if (usable(field, typed)) {
                mark->clear();
            }
        });
        inputs_[i] = {field, &text, mark};
    }
    fill_calibration(run.calibration);

    auto& manual = control<QPushButton>(*this, "Command1");
    auto& measurement = control<QPushButton>(*this, "Command2");
    auto& end = control<QPushButton>(*this, "Command3");
    order_tabs(*this, kTabOrder);

    connect(&manual, &QPushButton::clicked, this, [this] { open_mode_screen(ModeScreen::manual); });
    connect(&measurement, &QPushButton::clicked, this, [this] { open_mode_screen(ModeScreen::measurement); });
    connect(&end, &QPushButton::clicked, this, &Form1::end_wanted);
}

CalibrationTexts Form1::calibration_texts() const {
    return {to_utf8(inputs_[0].text->text()), to_utf8(inputs_[1].text->text()),
            to_utf8(inputs_[2].text->text())};
}

void Form1::fill_calibration(const CalibrationTexts& given) {
    const std::string* texts[] = {&given.distance, &given.vertical, &given.horizontal};
    for (std::size_t i = 0; i < inputs_.size(); ++i) {
        if (!texts[i]->empty()) {
            inputs_[i].text->setText(to_qstring(*texts[i]));
        }
    }
}

void Form1::closeEvent(QCloseEvent* event) {
    event->accept();
    emit end_wanted();
}

void Form1::open_mode_screen(ModeScreen screen) {
    if (calibration_usable()) {
        emit mode_screen_wanted(screen);
    }
}

bool Form1::calibration_usable() {
    for (const CalibrationInput& input : inputs_) {
        if (!usable(input.field, input.text->text())) {
            input.mark->mark();
            return false;
        }
    }
    return true;
}

}  // namespace tivorel
