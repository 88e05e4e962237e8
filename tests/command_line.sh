#!/usr/bin/env bash
# What the command line answers on the terminal, with no display to open a window on, in the
# language of the locale: Japanese under a Japanese one, English under any other.
# Usage: command_line.sh PATH_TO_TIVOREL VERSION
set -uo pipefail

program=$1
version=$2
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM LC_ALL LC_MESSAGES LANGUAGE
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# check NAME EXPECTED_STATUS STREAM ENGLISH_PATTERN JAPANESE_PATTERN -- ARGUMENTS...
# runs the program under a Japanese locale and two others, which keep English: the same status in
# each, STREAM (out or err) matching the pattern of its language and the other stream empty.
check() {
  local name=$1 expected_status=$2 stream=$3 english=$4 japanese=$5
  shift 6
  local locale
  for locale in C.UTF-8 de_DE.UTF-8 ja_JP.UTF-8; do
    local pattern=$english
    [ "$locale" != ja_JP.UTF-8 ] || pattern=$japanese
    LANG=$locale "$program" "$@" >"$work/out" 2>"$work/err"
    local status=$?
    local problems=()
    [ "$status" -eq "$expected_status" ] || problems+=("exit status $status, expected $expected_status")
    grep -Eq -- "$pattern" "$work/$stream" || problems+=("std$stream does not match /$pattern/")
    local other=out
    [ "$stream" = err ] || other=err
    [ ! -s "$work/$other" ] || problems+=("std$other should be empty")
    if [ ${#problems[@]} -gt 0 ]; then
      failures=$((failures + 1))
      echo "FAIL $name ($locale): ${problems[*]}"
      sed 's/^/  stdout: /' "$work/out"
      sed 's/^/  stderr: /' "$work/err"
    else
      echo "ok   $name ($locale)"
    fi
  done
}

version_line="^tivorel ${version//./\\.}\$"
usage='^Usage: tivorel \[options\]$'
usage_ja='^使い方: tivorel \[オプション\]$'
check "version, long" 0 out "$version_line" "$version_line" -- --version
check "version, short" 0 out "$version_line" "$version_line" -- -v
check "help, long" 0 out '^ +-v, --version +Shows the version and ends\.$' \
  '^ +-v, --version +バージョンを表示して終了します。$' -- --help
check "help, short" 0 out '^Usage: .*tivorel \[options\]$' '^使い方: .*tivorel \[オプション\]$' -- -h
check "help names the guide" 0 out '^User guide: /.*/docs/user-guide\.html$' \
  '^使い方ガイド: /.*/docs/ja/user-guide\.html$' -- --help
check "unknown long option" 2 err "^tivorel: Unknown option 'bogus'\.$" \
  "^tivorel: 「bogus」というオプションはありません。$" -- --bogus
check "unknown short option" 2 err "$usage" "$usage_ja" -- -x
check "value after an option that takes none" 2 err "Unexpected value after '--version'\." \
  "「--version」には値を付けられません。" -- --version=2
check "an argument that is no option" 2 err "Unexpected argument 'chart'\." "余分な引数「chart」があります。" -- chart
check "option without its value" 2 err "Missing value after '--distance'\." \
  "「--distance」の後に値が指定されていません。" -- --accuracy --distance
check "help among unknown options" 2 err "^Try 'tivorel --help' for more information\.$" \
  "^詳しくは「tivorel --help」を実行してください。$" -- --help --bogus

check "help lists the reliability report" 0 out '^ +--reliability +Prints how much the result of one measurement' \
  '^ +--reliability +1 回の測定結果が偶然でどれだけばらつくか' -- --help
check "reliability table" 0 out '^threshold +mean +bias +sd +limits_one +limits_two +beyond$' \
  '^threshold +mean +bias +sd +limits_one +limits_two +beyond$' -- --reliability
check "reliability sentences" 0 out '^Measuring twice, the second time after 再測定, ' '^2 回（2 回目は「再測定」で）測って平均をとると' \
  -- --reliability --spread 1 --lapse 0
check "reliability spread not more than 0" 2 err \
  '^tivorel: --spread "0" is not more than 0: give the width of the model observer.s psychometric function' \
  '^tivorel: --spread の値「0」は 0 以下です。モデル観察者の心理測定関数の広がり' -- --reliability --spread 0
check "reliability lapse too large" 2 err '^tivorel: --lapse "1" is 0[.,]75 or more: give ' \
  '^tivorel: --lapse の値「1」は 0\.75 以上です。' -- --reliability --lapse 1
check "help names the optotypes" 0 out '^ +--optotype <e\|landolt> +Shows the optotype given: e, the tumbling E' \
  '^ +--optotype <e\|landolt> +指定した視標を表示します。e はＥ視標' -- --help
# The Japanese help breaks its optotype line between its sentences, never inside one.
check "help keeps the optotype's sentences whole" 0 out '^ +--optotype <e\|landolt> +Shows the optotype given' \
  '^ +--accuracy と一緒にも使えます。$' -- --help
check "unknown optotype" 2 err "^tivorel: Unknown optotype 'triangle': give e or landolt\.$" \
  "^tivorel: 「triangle」という視標はありません。e か landolt を指定してください。$" -- --optotype triangle
check "empty optotype" 2 err "^tivorel: Unknown optotype '': give e or landolt\.$" \
  "^tivorel: 「」という視標はありません。e か landolt を指定してください。$" -- --optotype=
check "optotype without its name" 2 err "Missing value after '--optotype'\." \
  "「--optotype」の後に値が指定されていません。" -- --optotype
check "help before an unknown optotype" 0 out '^Usage: .*tivorel \[options\]$' '^使い方: .*tivorel \[オプション\]$' \
  -- --optotype triangle --help

check "help names the screening" 0 out '^ +--screening +The school.s screening by the 370 method' \
  '^ +--screening +学校の 370 方式の視力検査をします。$' -- --help
check "help names the mirror" 0 out '^ +--mirror +The person reads the chart in a mirror' \
  '^ +--mirror +被検者が鏡に映った視標を見るときに使います。$' -- --help
check "screening with a value" 2 err "Unexpected value after '--screening'\." \
  "「--screening」には値を付けられません。" -- --screening=370
check "mirror with a value" 2 err "Unexpected value after '--mirror'\." "「--mirror」には値を付けられません。" \
  -- --mirror=yes
check "screening's grade table" 0 out '^threshold +decimal +A +B +C +D +right +referred +referred_retest_B$' \
  '^threshold +decimal +A +B +C +D +right +referred +referred_retest_B$' -- --reliability --screening
check "screening's grade sentences" 0 out '^A child of decimal acuity 0[.,]6, who deserves a C, is graded B or better' \
  '^視力 0[.,]6 の子ども（本来は C）が B 以上と判定されるのは' -- --reliability --screening
check "screening has no result distribution" 2 err '^tivorel: --distribution is not used with --screening' \
  '^tivorel: --distribution は --screening と一緒には使えません。' -- --reliability --screening --distribution
check "screening's rows for the accuracy report" 0 out '^ +3 +0[.,]00 +1[.,]0 ' '^ +3 +0[.,]00 +1[.,]0 ' \
  -- --accuracy --screening --distance 500 --vertical 61 --horizontal 61
check "help names the top-down order" 0 out '^ +--descending +With --screening: the lines from 1[.,]0 down' \
  '^ +--descending +--screening と一緒に使います。$' -- --help
check "top-down order without the screening" 2 err '^tivorel: --descending is used with --screening only\.$' \
  '^tivorel: --descending は --screening と一緒にしか使えません。$' -- --descending
check "top-down order's grade table" 0 out '^threshold +decimal +A +B +C +D +right +referred +referred_retest_B$' \
  '^threshold +decimal +A +B +C +D +right +referred +referred_retest_B$' -- --reliability --screening --descending
check "screening's referral sentences" 0 out '^Grades B, C and D are referred \(referred\): a child of 0[.,]9 is graded A' \
  '^判定 B・C・D は受診勧告です（referred）。視力 0[.,]9 の子どもが A と判定されて' -- --reliability --screening

# The calibration for the top screen is checked before any window opens, as --accuracy checks it.
check "help says the distance fills the top screen" 0 out '^ +--distance <cm> +Distance from the eyes to the screen: the top screen$' \
  '^ +--distance <cm> +眼から画面までの距離です。$' -- --help
check "top screen's distance in letters" 2 err '^tivorel: --distance "3m" is not a number: give the distance from the eyes' \
  '^tivorel: --distance の値「3m」は数値ではありません。' -- --distance 3m
check "top screen's square of 0" 2 err '^tivorel: --horizontal "0" is not more than 0: give the measured width' \
  '^tivorel: --horizontal の値「0」は 0 以下です。' -- --screening --distance 500 --vertical 58 --horizontal 0
check "top screen's distance empty" 2 err '^tivorel: --distance "" is empty' '^tivorel: --distance の値「」' -- --distance=
check "calibration with the reliability report" 2 err '^tivorel: --distance, --vertical and --horizontal cannot be used with --reliability\.$' \
  '^tivorel: --distance、--vertical、--horizontal は --reliability と一緒には使えません。$' -- --reliability --distance 500
check "pixel ratio without the accuracy report" 2 err '^tivorel: --pixel-ratio is used with --accuracy only\.$' \
  '^tivorel: --pixel-ratio は --accuracy と一緒にしか使えません。$' -- --pixel-ratio 1


# Every line of the help fits a terminal of 80 columns, a full-width character taking two; only the
# last line, the guide's path, is as long as the place the program was installed in.
for locale in C.UTF-8 ja_JP.UTF-8; do
  wide=0
  while IFS= read -r line; do
    width=$(printf '%s\n' "$line" | LC_ALL=C.UTF-8 wc -L)
    if [ "$width" -gt 80 ]; then
      echo "FAIL help within 80 columns ($locale): $width columns: $line"
      wide=1
    fi
  done < <(LANG=$locale "$program" --help | head -n -1)
  if [ "$wide" -eq 0 ]; then
    echo "ok   help within 80 columns ($locale)"
  else
    failures=$((failures + 1))
  fi
done

check "help names the crowded chart" 0 out '^ +--crowded +The optotype among four of its kind and size' \
  '^ +--crowded +字づまりで提示します。中央の視標の上下左右に、$' -- --help
check "crowded with a value" 2 err "Unexpected value after '--crowded'\." "「--crowded」には値を付けられません。" \
  -- --crowded=yes
check "crowded reliability refused" 2 err '^tivorel: --crowded is not used with --reliability: the measurement runs' \
  '^tivorel: --crowded は --reliability と一緒には使えません。' -- --crowded --reliability
check "crowded accuracy notes the spacing" 0 out '^Crowded \(字づまり\): four flankers .* gap of half the side \(2[.,]5 stroke' \
  '^字づまり：同じ大きさの視標 4 つを上下左右に、視標の幅の半分（線幅 2[.,]5 本分）のすき間' \
  -- --accuracy --crowded --optotype landolt --distance 500 --vertical 61 --horizontal 61

check "help names the decimal chart" 0 out '^ +--decimal +The clinic.s decimal chart: fourteen lines from' \
  '^ +--decimal +眼科の小数視力表です。段階は次の 14 段階です。$' -- --help
check "decimal chart with a value" 2 err "Unexpected value after '--decimal'\." \
  "「--decimal」には値を付けられません。" -- --decimal=2.0
check "decimal chart with the screening" 2 err '^tivorel: --screening and --decimal are two charts: give one of them\.$' \
  '^tivorel: --screening と --decimal は別の視力表です。どちらか一方を指定してください。$' -- --decimal --screening
check "screening with the decimal chart, with a report" 2 err '^tivorel: --screening and --decimal are two charts' \
  '^tivorel: --screening と --decimal は別の視力表です。' -- --reliability --screening --decimal
check "decimal chart's chain" 0 out '^ +-0\.301 +-0\.260 +0\.041 ' '^ +-0\.301 +-0\.260 +0\.041 ' \
  -- --reliability --decimal
check "decimal chart's result distribution" 0 out '^threshold +1\.10 +1\.00 +0\.82 .* -0\.18 +-0\.30$' \
  '^threshold +1\.10 +1\.00 +0\.82 .* -0\.18 +-0\.30$' -- --reliability --decimal --distribution
check "decimal chart's rows for the accuracy report" 0 out '^ +14 +-0[.,]30 +2[.,]0 ' '^ +14 +-0[.,]30 +2[.,]0 ' \
  -- --accuracy --decimal --distance 500 --vertical 61 --horizontal 61
check "help names the sub-pixel edges" 0 out '^ +--subpixel +Draws every edge of the optotype where its size puts' \
  '^ +--subpixel +視標の縁を寸法どおりの位置に描きます。$' -- --help
check "sub-pixel edges with a value" 2 err "Unexpected value after '--subpixel'\." \
  "「--subpixel」には値を付けられません。" -- --subpixel=on
# The school's 1.0 at 500 cm on a 61 mm square: a gap of 5.70 pixels, 5 in whole pixels, 12.3 % off.
check "sub-pixel edges in the accuracy report" 0 out '^ +3 +0[.,]00 +1[.,]0 +28[.,]50 +28[.,]4[0-9] +28[.,]4[0-9] +5[.,]69 +5[.,]69 +0[.,][0-9] +ok ' \
  '^ +3 +0[.,]00 +1[.,]0 +28[.,]50 +28[.,]4[0-9] +28[.,]4[0-9] +5[.,]69 +5[.,]69 +0[.,][0-9] +ok ' \
  -- --accuracy --screening --subpixel --distance 500 --vertical 61 --horizontal 61

[ "$failures" -eq 0 ]
