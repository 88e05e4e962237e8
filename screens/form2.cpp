#include "screens/form2.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "screens/control_table.h"

namespace tivorel {

namespace {

using enum ControlKind;
using namespace Qt::StringLiterals;

constexpr TwipsSize kClientArea{15900, 9810};
constexpr TwipsRect kImagePlace{4200, 3000, 3780, 3780};
constexpr TwipsRect kLevelHolderPlace{14760, 2760, 375, 2175};

const ControlSpec kControls[] = {
    {.kind = button,
     .name = "Command2",
     .caption = u"トップ画面へ",
     .place = {2880, 120, 1335, 375},
     .font = FontSpec{FontFace::ms_gothic, 9},
     .background = Rgb{255, 192, 128},
     .tool_tip = u"設定画面に帰ります"},
    {.kind = button,
     .name = "Command1",
     .caption = u"Ⅱ 視力測定モードへ",
     .place = {4320, 120, 1935, 375},
     .font = FontSpec{FontFace::ms_gothic, 9},
     .background = Rgb{128, 255, 128},
     .tool_tip = u"あなたの視力を測ります"},
    {.kind = button,
     .name = "Command3",
     .caption = u"END",
     .place = {10680, 120, 855, 375},
     .tool_tip = u"プログラムを終了します"},
    {.kind = text_field,
     .name = "Text1",
     .place = {12600, 840, 975, 375},
     .font = FontSpec{FontFace::ms_p_gothic, 20.25, true},
     .alignment = Alignment::centre},
    {.kind = label,
     .name = "Label7",
     .caption = u"logMAR 1.0",
     .place = {12240, 1560, 1935, 375},
     .font = FontSpec{FontFace::ms_p_gothic, 15.75, true},
     .background = Rgb{192, 255, 255},
     .border = true,
     .alignment = Alignment::centre,
     .shown = false},
    {.kind = label,
     .name = "Label11",
     .caption = u"小数視力",
     .place = {12480, 2040, 1695, 255},
     .font = FontSpec{FontFace::ms_p_gothic, 9.75},
     .shown = false},
};

}  // namespace

Form2::Form2(Form2Fields& fields, const ModeContext& context)
    : ModeWindow(context, u"Form2"_s, kClientArea, Placement::centred), fields_(fields) {
    make_controls(kControls, *this);
    set_presentation_controls({.level = &make_level_holder(*this, kLevelHolderPlace),
                               .distance = &control<QLineEdit>(*this, "Text1"),
                               .logmar_caption = &control<QLabel>(*this, "Label7"),
                               .decimal_caption = &control<QLabel>(*this, "Label11"),
                               .images = make_optotype_images(*this, kImagePlace)});
    keep_inputs_on_top(*this);
    connect_navigation(ModeScreen::measurement);
    control<QPushButton>(*this, "Command1").setFocus();
}

void Form2::load() {
    fields_.series.kaisu = 0;
    fields_.presentation.zenkai = 0;
    hyoji();
}

void Form2::hyoji() {
    present(fields_.presentation);
}

}  // namespace tivorel
