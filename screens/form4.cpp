#include "screens/form4.h"

#include <QLineEdit>
#include <QPushButton>

#include "screens/control_table.h"

namespace tivorel {

namespace {

using enum ControlKind;
using namespace Qt::StringLiterals;

constexpr TwipsSize kClientArea{15570, 9975};
constexpr TwipsRect kImagePlace{4080, 3120, 3780, 3780};
constexpr TwipsRect kLevelHolderPlace{15000, 3960, 255, 2175};

const ControlSpec kControls[] = {
    {.kind = button,
     .name = "Command2",
     .caption = u"トップ画面へ",
     .place = {3120, 120, 1335, 375},
     .font = FontSpec{FontFace::ms_gothic, 9},
     .background = Rgb{255, 192, 128},
     .tool_tip = u"設定画面に帰ります"},
    {.kind = button,
     .name = "Command1",
     .caption = u"Ⅰ マニュアルモードへ",
     .place = {4560, 120, 2055, 375},
     .font = FontSpec{FontFace::ms_gothic, 9},
     .background = Rgb{128, 255, 255},
     .tool_tip = u"いろいろな大きさの視標を提示できます"},
    {.kind = button,
     .name = "Command3",
     .caption = u"ＥＮＤ",
     .place = {10680, 120, 855, 375},
     .tool_tip = u"プログラムを終了します"},
    {.kind = text_field,
     .name = "Text1",
     .caption = u"300",
     .place = {13440, 2040, 615, 375},
     .font = FontSpec{FontFace::ms_p_gothic, 15.75, true},
     .shown = false},
};

}  // namespace

Form4::Form4(Form4Fields& fields, const ModeContext& context)
    : ModeWindow(context, u"Form4"_s, kClientArea, Placement::system_default), fields_(fields) {
    make_controls(kControls, *this);
    const OptotypeImages images = make_optotype_images(*this, kImagePlace);
    images[kUp]->show();
    set_presentation_controls({.level = &make_level_holder(*this, kLevelHolderPlace),
                               .distance = &control<QLineEdit>(*this, "Text1"),
                               .images = images});
    keep_inputs_on_top(*this);
    connect_navigation(ModeScreen::manual);
}

void Form4::load() {
    fields_.counters = {};
    hyoji();
}

void Form4::hyoji() {
    present(fields_.presentation);
}

}  // namespace tivorel
