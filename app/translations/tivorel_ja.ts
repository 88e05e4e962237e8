<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en">
<context>
    <name>AccuracyReport</name>
    <message>
        <source>the distance from the eyes to the screen in centimetres, 0 or more</source>
        <translation>目から画面までの距離（cm 単位、0 以上）</translation>
    </message>
    <message>
        <source>the measured height of the top screen&apos;s square in millimetres, more than 0</source>
        <translation>トップ画面の四角形のたての実測値（mm 単位、0 より大きい数）</translation>
    </message>
    <message>
        <source>the measured width of the top screen&apos;s square in millimetres, more than 0</source>
        <translation>トップ画面の四角形のよこの実測値（mm 単位、0 より大きい数）</translation>
    </message>
    <message>
        <source>the device pixels to one logical pixel of the desktop (its scale), more than 0 and at most 8</source>
        <translation>デスクトップの拡大率（論理ピクセル 1 つあたりのデバイスピクセル数、0 より大きく 8 以下）</translation>
    </message>
    <message>
        <source>is missing</source>
        <translation> が指定されていません</translation>
    </message>
    <message>
        <source>Levels drawn within 5 % of the angle of ISO 8596 (a gap of 10^logMAR minutes of arc): none.</source>
        <translation>ISO 8596 の視角（切れ目が 10^logMAR 分）に対して誤差 5 % 以内で描かれる段階：なし。</translation>
    </message>
    <message>
        <source>Levels drawn within 5 % of the angle of ISO 8596 (a gap of 10^logMAR minutes of arc): %1.</source>
        <translation>ISO 8596 の視角（切れ目が 10^logMAR 分）に対して誤差 5 % 以内で描かれる段階：%1。</translation>
    </message>
    <message>
        <source>Smallest level drawn within 5 %: none.</source>
        <translation>誤差 5 % 以内で描かれる最小の段階：なし。</translation>
    </message>
    <message>
        <source>Smallest level drawn within 5 %: %1 (logMAR %2, decimal acuity %3).</source>
        <translation>誤差 5 % 以内で描かれる最小の段階：%1（logMAR %2、小数視力 %3）。</translation>
    </message>
    <message>
        <source>Smallest level drawn within 5 %: %1 (logMAR %2, decimal acuity %3); larger levels over 5 %: %4.</source>
        <translation>誤差 5 % 以内で描かれる最小の段階：%1（logMAR %2、小数視力 %3）。これより大きいのに 5 % を超える段階：%4。</translation>
    </message>
    <message>
        <source>from %1 cm on</source>
        <translation>%1 cm 以上</translation>
    </message>
    <message>
        <source>at no distance</source>
        <translation>なし</translation>
    </message>
    <message>
        <source>Every band of every level is at least 10 device pixels wide %1; at least 18 wide, and so within 5 % however the pixels fall, %2.</source>
        <translation>すべての段階でＥの線とすき間がどれも 10 デバイスピクセル以上の幅になる距離：%1。18 デバイスピクセル以上になり、ピクセルの並びによらず誤差 5 % 以内に収まる距離：%2。</translation>
    </message>
    <message>
        <source>Prints how truly each level is drawn for a calibration, in whole pixels or as --subpixel draws it, without opening a window.</source>
        <translation>校正値で各段階の視標がピクセル単位でどれだけ正確に
描かれるかを表示します。--subpixel 付きなら
その描き方で測ります。ウィンドウは開きません。</translation>
    </message>
    <message>
        <source>With --accuracy: the desktop&apos;s scale, device pixels to a logical pixel (default 1).</source>
        <translation>デスクトップの拡大率（--accuracy 用、既定値 1）。</translation>
    </message>
    <message>
        <source>Every gap of every level is at least 10 device pixels wide %1; at least 18 wide, and so within 5 % however the pixels fall, %2.</source>
        <translation>すべての段階でランドルト環の切れ目が 10 デバイスピクセル以上の幅になる距離：%1。18 デバイスピクセル以上になり、ピクセルの並びによらず誤差 5 % 以内に収まる距離：%2。</translation>
    </message>
    <message>
        <source>Distance from the eyes to the screen: the top screen starts with it in its field, or --accuracy reports for it.</source>
        <translation>眼から画面までの距離です。
トップ画面はこの値を入力欄に入れて始まります。
--accuracy と一緒なら、この値で表示します。</translation>
    </message>
    <message>
        <source>Measured height of the top screen&apos;s square: the top screen starts with it in its field, or --accuracy reports for it.</source>
        <translation>トップ画面の四角形のたての実測値です。
トップ画面はこの値を入力欄に入れて始まります。
--accuracy と一緒なら、この値で表示します。</translation>
    </message>
    <message>
        <source>Measured width of the top screen&apos;s square: the top screen starts with it in its field, or --accuracy reports for it.</source>
        <translation>トップ画面の四角形のよこの実測値です。
トップ画面はこの値を入力欄に入れて始まります。
--accuracy と一緒なら、この値で表示します。</translation>
    </message>
    <message>
        <source>--pixel-ratio is used with --accuracy only.</source>
        <translation>--pixel-ratio は --accuracy と一緒にしか使えません。</translation>
    </message>
    <message>
        <source>Crowded (字づまり): four flankers of the same size stand left, right, above and below at an edge-to-edge gap of half the side (2.5 stroke widths); the flankers and their gaps are drawn by the same rule as the optotype, so every figure is as true as the table says.</source>
        <translation>字づまり：同じ大きさの視標 4 つを上下左右に、視標の幅の半分（線幅 2.5 本分）のすき間で置きます。周りの視標とすき間も中央の視標と同じ規則で描くので、どの視標の正確さも表のとおりです。</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>%1: %2
Usage: %1 [options]
Try &apos;%1 --help&apos; for more information.
</source>
        <translation>%1: %2
使い方: %1 [オプション]
詳しくは「%1 --help」を実行してください。
</translation>
    </message>
    <message>
        <source>Shows a logMAR visual-acuity chart, one tumbling E (or Landolt ring) at a time,
sized for the viewing distance. Without options it opens its top screen.</source>
        <translation>logMAR 視力表です。Ｅ視標（またはランドルト環）を 1 つずつ、
測定距離に合った大きさで提示します。
オプションを付けずに起動するとトップ画面を開きます。</translation>
    </message>
    <message>
        <source>Shows this help and ends.</source>
        <translation>このヘルプを表示して終了します。</translation>
    </message>
    <message>
        <source>Shows the version and ends.</source>
        <translation>バージョンを表示して終了します。</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation>余分な引数「%1」があります。</translation>
    </message>
    <message>
        <source>User guide: %1
</source>
        <translation>使い方ガイド: %1
</translation>
    </message>
    <message>
        <source>The options of --accuracy and of --reliability cannot be used together.</source>
        <translation>--accuracy のオプションと --reliability のオプションは一緒に使えません。</translation>
    </message>
    <message>
        <source>Shows the optotype given: e, the tumbling E (the default), or landolt, the Landolt ring; also with --accuracy.</source>
        <translation>指定した視標を表示します。e はＥ視標（既定）。
landolt はランドルト環です。
--accuracy と一緒にも使えます。</translation>
    </message>
    <message>
        <source>Unknown optotype &apos;%1&apos;: give e or landolt.</source>
        <translation>「%1」という視標はありません。e か landolt を指定してください。</translation>
    </message>
    <message>
        <source>The school&apos;s screening by the 370 method: the lines of decimal 0.3, 0.7 and 1.0, each passed at three right answers of four, and the grade A to D; the Landolt ring unless --optotype e is given. Also with --accuracy and --reliability.</source>
        <translation>学校の 370 方式の視力検査をします。
段階は小数視力 0.3・0.7・1.0 の三つです。
4 回中 3 回の正答で判別できたとし、A～D で判定します。
--optotype e を付けなければランドルト環です。
--accuracy、--reliability と一緒にも使えます。</translation>
    </message>
    <message>
        <source>The clinic&apos;s decimal chart: fourteen lines from decimal 0.1 to 2.0 (0.1, 0.15, 0.2 .. 1.0, 1.2, 1.5, 2.0), the result in decimal acuity; the Landolt ring unless --optotype e is given. Also with --accuracy and --reliability.</source>
        <translation>眼科の小数視力表です。段階は次の 14 段階です。
小数視力 0.1・0.15・0.2～1.0・1.2・1.5・2.0
結果は小数視力で示します。
--optotype e を付けなければランドルト環です。
--accuracy、--reliability と一緒にも使えます。</translation>
    </message>
    <message>
        <source>--screening and --decimal are two charts: give one of them.</source>
        <translation>--screening と --decimal は別の視力表です。どちらか一方を指定してください。</translation>
    </message>
    <message>
        <source>The person reads the chart in a mirror: the answer keys ← and → (and the number pad&apos;s 4 and 6) change places.</source>
        <translation>被検者が鏡に映った視標を見るときに使います。
答えのキー ← と →（テンキーの 4 と 6）が
入れ替わります。</translation>
    </message>
    <message>
        <source>With --screening: the lines from 1.0 down, as the school&apos;s manual allows: a passed line ends the test with its grade, a failed one moves to the next larger line.</source>
        <translation>--screening と一緒に使います。
学校のマニュアルが認める 1.0→0.7→0.3 の順に
検査します。合格した段階の判定で終わり、
不合格ならひとつ大きい視標に進みます。</translation>
    </message>
    <message>
        <source>--descending is used with --screening only.</source>
        <translation>--descending は --screening と一緒にしか使えません。</translation>
    </message>
    <message>
        <source>The optotype among four of its kind and size, left, right, above and below at a gap of half its side, each in its own direction (a crowded chart); only the middle one is answered. Also with --accuracy.</source>
        <translation>字づまりで提示します。中央の視標の上下左右に、
同じ種類・大きさの視標を幅の半分のすき間で置きます。
まわりの向きはそれぞれ別で、答えるのは中央だけです。
--accuracy と一緒にも使えます。</translation>
    </message>
    <message>
        <source>--crowded is not used with --reliability: the measurement runs the same chain with flankers as without, and the report models no crowding.</source>
        <translation>--crowded は --reliability と一緒には使えません。測定の進み方は字づまりでも字ひとつと同じで、この計算は読み分け困難を扱いません。</translation>
    </message>
    <message>
        <source>Cannot read the class list &apos;%1&apos;: %2.</source>
        <translation>名簿「%1」を読めません: %2。</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is over 10 MB: it is not a class list.</source>
        <translation>「%1」は 10 MB を超えています。名簿ではありません。</translation>
    </message>
    <message>
        <source>&apos;%1&apos; has over 100,000 rows (line %2): it is not a class list.</source>
        <translation>「%1」は 100,000 行を超えています（%2 行目）。名簿ではありません。</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not text (line %2): give a class list saved as CSV.</source>
        <translation>「%1」はテキストではありません（%2 行目）。CSV で保存した名簿を指定してください。</translation>
    </message>
    <message>
        <source>&apos;%1&apos;, line %2: neither UTF-8 nor Shift_JIS (code page 932); save the list from Excel as CSV.</source>
        <translation>「%1」の %2 行目は UTF-8 でも Shift_JIS（コードページ 932）でもありません。Excel で CSV として保存してください。</translation>
    </message>
    <message>
        <source>&apos;%1&apos;, line %2: a quote that is never closed.</source>
        <translation>「%1」の %2 行目で始まる引用符（&quot;）が閉じていません。</translation>
    </message>
    <message>
        <source>--record FILE: keeps each result in the class list
FILE (CSV, as Excel saves it) in its columns 右裸眼,
右矯正, 左裸眼 and 左矯正 and in a log beside it, and
opens the records window. A FILE not there yet is
made; without FILE a file dialog asks for one. Also
with --screening, --descending, --decimal, --optotype,
--mirror, --crowded, --subpixel and --distance,
--vertical and --horizontal.</source>
        <translation>--record FILE: 結果を名簿 FILE（Excel で保存した
CSV）の 右裸眼・右矯正・左裸眼・左矯正 の欄と、
その横の測定記録に残し、記録の画面を開きます。
FILE がなければ作ります。
FILE を省くとファイルを選ぶ画面が開きます。
--screening、--descending、--decimal、--optotype、
--mirror、--crowded、--subpixel、--distance、
--vertical、--horizontal と一緒にも使えます。</translation>
    </message>
    <message>
        <source>--distance, --vertical and --horizontal cannot be used with --reliability.</source>
        <translation>--distance、--vertical、--horizontal は --reliability と一緒には使えません。</translation>
    </message>
    <message>
        <source>--record cannot be used with the options of --accuracy or --reliability.</source>
        <translation>--record は --accuracy や --reliability のオプションと一緒には使えません。</translation>
    </message>
    <message>
        <source>Draws every edge of the optotype where its size puts it, the pixels on an edge grey by the share they cover, so that small lines keep their true width; also with --accuracy.</source>
        <translation>視標の縁を寸法どおりの位置に描きます。
縁にかかる画素は覆う割合に応じた灰色になり、
小さな段の視標も正しい太さで表示されます。
--accuracy と一緒にも使えます。</translation>
    </message>
</context>
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Usage: %1</source>
        <translation>使い方: %1</translation>
    </message>
    <message>
        <source>[options]</source>
        <translation>[オプション]</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>オプション:</translation>
    </message>
    <message>
        <source>Unknown option &apos;%1&apos;.</source>
        <translation>「%1」というオプションはありません。</translation>
    </message>
    <message>
        <source>Unknown options: %1.</source>
        <translation>次のオプションはありません: %1。</translation>
    </message>
    <message>
        <source>Missing value after &apos;%1&apos;.</source>
        <translation>「%1」の後に値が指定されていません。</translation>
    </message>
    <message>
        <source>Unexpected value after &apos;%1&apos;.</source>
        <translation>「%1」には値を付けられません。</translation>
    </message>
</context>
<context>
    <name>ReliabilityReport</name>
    <message>
        <source>the width of the model observer&apos;s psychometric function in logMAR, more than 0 and at most 1</source>
        <translation>モデル観察者の心理測定関数の広がり（logMAR 単位、0 より大きく 1 以下）</translation>
    </message>
    <message>
        <source>the model observer&apos;s share of slips at lines far above its threshold, 0 or more and less than %1</source>
        <translation>閾値よりずっと大きい段階でモデル観察者がうっかり間違える割合（0 以上 %1 未満）</translation>
    </message>
    <message>
        <source>Model observer: spread %1 logMAR, lapse %2; a guess is right one time in four, and &quot;？&quot; counts as a wrong answer.</source>
        <translation>モデル観察者：広がり %1 logMAR、うっかりミスの割合 %2。当て推量は 4 回に 1 回当たり、「？」は誤答として数えます。</translation>
    </message>
    <message>
        <source>Two measurements of an unchanged eye differ by at most ±%1 to ±%2 logMAR in 95 % of cases, depending on the threshold (limits_one): a smaller change between two measurements may be chance.</source>
        <translation>変化のない眼を 2 回測ると、結果の差は 95 % の場合 ±%1～±%2 logMAR 以内です（閾値によって異なります。limits_one）。2 回の測定の差がこれより小さければ、偶然の可能性があります。</translation>
    </message>
    <message>
        <source>Measuring twice, the second time after 再測定, and taking the mean of the two narrows this to ±%1 to ±%2 logMAR (limits_two).</source>
        <translation>2 回（2 回目は「再測定」で）測って平均をとると、この幅は ±%1～±%2 logMAR に狭まります（limits_two）。</translation>
    </message>
    <message>
        <source>A result is the last line passed; on average it lies %1 to %2 logMAR from the threshold (bias, positive on the worse side).</source>
        <translation>結果は、2 回続けて正答したいちばん小さい段階です。平均すると閾値から %1～%2 logMAR ずれます（bias。正の値は閾値より悪い側）。</translation>
    </message>
    <message>
        <source>Prints how much the result of one measurement varies by chance, for a model observer, without opening a window.</source>
        <translation>1 回の測定結果が偶然でどれだけばらつくかを、
モデル観察者について表示します。
ウィンドウは開きません。</translation>
    </message>
    <message>
        <source>With --reliability: the width of the observer&apos;s psychometric function (default %1, from probit fits of letter charts, PubMed 28211180).</source>
        <translation>観察者の心理測定関数の広がり（--reliability 用）。
既定値 %1（文字視力表のプロビット解析による、
PubMed 28211180）。</translation>
    </message>
    <message>
        <source>With --reliability: the observer&apos;s share of slips at lines far above its threshold (default %1: slips are rare, Arditi, J Vis 2004).</source>
        <translation>閾値よりずっと大きい段階でのうっかりミスの割合
（--reliability 用）。既定値 %1
（うっかりミスはまれ、Arditi, J Vis 2004）。</translation>
    </message>
    <message>
        <source>With --reliability: prints the chance of each result at each threshold instead.</source>
        <translation>代わりに、各閾値で各結果が出る確率を表示します
（--reliability 用）。</translation>
    </message>
    <message>
        <source>--spread, --lapse and --distribution are used with --reliability only.</source>
        <translation>--spread、--lapse、--distribution は --reliability と一緒にしか使えません。</translation>
    </message>
    <message>
        <source>A child of decimal acuity 0.6, who deserves a C, is graded B or better %1 % of the time; one of 0.9, who deserves a B, is graded C or worse %2 % of the time.</source>
        <translation>視力 0.6 の子ども（本来は C）が B 以上と判定されるのは %1 %、視力 0.9 の子ども（本来は B）が C 以下と判定されるのは %2 % です。</translation>
    </message>
    <message>
        <source>Near a boundary between grades the grade falls on either side by chance (the column right is lowest there): measure such an eye again.</source>
        <translation>判定の境目に近い眼では、偶然でどちらの判定にもなります（right の列がそこで低くなります）。そのような眼はもう一度測ってください。</translation>
    </message>
    <message>
        <source>--distribution is not used with --screening: its table already gives the chance of each grade.</source>
        <translation>--distribution は --screening と一緒には使えません。--screening の表が判定ごとの確率を示します。</translation>
    </message>
    <message>
        <source>Grades B, C and D are referred (referred): a child of 0.9 is graded A, and so not referred, %1 % of the time, one of 0.8 %2 %; a child of 1.2 is graded B or worse, and so referred, %3 % of the time.</source>
        <translation>判定 B・C・D は受診勧告です（referred）。視力 0.9 の子どもが A と判定されて受診勧告から漏れるのは %1 %、視力 0.8 では %2 % です。視力 1.2 の子どもが B 以下と判定されて受診勧告を受けるのは %3 % です。</translation>
    </message>
    <message>
        <source>Testing every B again and referring when the second grade is B or worse again (referred_retest_B), a child of 0.9 is not referred %1 % of the time, one of 0.8 %2 %, and one of 1.2 is referred %3 % of the time.</source>
        <translation>B と判定した子どもをすべて再検査し、2 回目も B 以下なら受診勧告とすると（referred_retest_B）、受診勧告から漏れるのは視力 0.9 で %1 %、0.8 で %2 %、受診勧告を受けるのは視力 1.2 で %3 % です。</translation>
    </message>
    <message>
        <source>From 1.0 down, a child who sees none of the lines and guesses passes 1.0 and is graded A %1 % of the time (the first row); from 0.3 up such a child would have to guess all three lines right.</source>
        <translation>1.0 から検査すると、どの段階も見えずに当て推量で答える子どもも 1.0 に合格し、A と判定されることが %1 % あります（最初の行）。0.3 から検査すれば、当て推量で三つの段階すべてに合格しなければなりません。</translation>
    </message>
</context>
<context>
    <name>ReportKit</name>
    <message>
        <source>%1 &quot;%2&quot;</source>
        <translation>%1 の値「%2」</translation>
    </message>
    <message>
        <source>%1 %2: give %3.</source>
        <translation>%1%2。%3を指定してください。</translation>
    </message>
    <message>
        <source>is empty</source>
        <translation>は空です</translation>
    </message>
    <message>
        <source>is not a number</source>
        <translation>は数値ではありません</translation>
    </message>
    <message>
        <source>is negative</source>
        <translation>は負の数です</translation>
    </message>
    <message>
        <source>is not more than 0</source>
        <translation>は 0 以下です</translation>
    </message>
    <message>
        <source>is more than %1</source>
        <translation>は %1 を超えています</translation>
    </message>
    <message>
        <source>is %1 or more</source>
        <translation>は %1 以上です</translation>
    </message>
</context>
</TS>
