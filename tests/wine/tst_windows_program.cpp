#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

#include "core/chart.h"
#include "core/geometry.h"
#include "tests/figure_reading.h"
#include "tests/print/pdf_probe.h"
#include "tests/program_controls.h"
#include "tests/running_program.h"

// After the toolkit's headers: Xlib defines macros that clash with their names.
#include "tests/x_bell_counter.h"

using namespace Qt::StringLiterals;
using tivorel::print_test::pdfPageCount;
using tivorel::print_test::PrintedPdf;
using tivorel::print_test::rasterisePdf;

// The Windows program as a user has it, from the zip and from the installer, run by Wine in a
// private X server with a real window manager, in a fresh Wine prefix whose only Japanese fonts
// are the IPA Gothic fonts standing for the designed MS Gothic families. It is driven from outside
// with clicks, and read from outside: its windows' sizes, the Japanese on them, the E, the beeps
// (Wine rings Windows' alert sound as the X bell), its exit status and its printed page.
namespace tivorel::testing {
namespace {

constexpr int kWineTimeoutMs = 120000;
constexpr int kPresentationTimeoutMs = 20000;

using namespace places;

// Where Form1 writes "Ⅰ マニュアルモード" and "Ⅱ 視力測定モード", in pixels at 100 %.
constexpr QRect kModeCaptions{165, 345, 150, 80};
// Form2's and Form4's places for the E, widened by the largest E's overhang, in pixels at 100 %.
constexpr QRect kOptotypeArea{0, 90, 780, 560};
constexpr QRect kMeasurementOptotypeArea{150, 150, 500, 420};
constexpr int kPageDpi = 50;

// The top screen's client area and the side of the level-1 E at the default calibration
// (300 cm, 61 mm by 61 mm), in pixels at 100 %, as on Linux.
constexpr QSize kTopScreen{700, 540};
constexpr int kLevelOneE = 171;
constexpr int kLevelTwoE = 132;
// Form4's 再測定, in pixels at 100 %.
constexpr QRect kRemeasureButton{848, 304, 97, 65};

QString fromBuild(const QString& name) {
    return QDir(QString::fromUtf8(TIVOREL_WINDOWS_BUILD)).filePath(name);
}

QString wineScript(const QString& name) {
    return QDir(QString::fromUtf8(TIVOREL_WINDOWS_TESTS)).filePath(name);
}

// Runs a command to its end; its standard output, or nothing when it failed.
std::optional<QString> run(const QStringList& command, const QProcessEnvironment& environment,
                           int* exit_code = nullptr) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(command.constFirst(), command.mid(1));
    if (!process.waitForFinished(kWineTimeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    if (exit_code != nullptr) {
        *exit_code = process.exitCode();
    } else if (process.exitCode() != 0) {
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The window's client area as the X server shows it.
QImage picture(const QString& window) {
    return QGuiApplication::primaryScreen()->grabWindow(window.toULongLong()).toImage();
}

// The box around the figure's dark pixels within area; lighter ones are its smoothed edge.
QRect figureBox(const QImage& image, const QRect& area) {
    constexpr int kDarkness = 59;
    return colour_bounds(image, QColor(kBlack), kDarkness, area);
}

// Whether the E seen now opens another way than before: a new presentation, whole on screen.
bool opensAnotherWay(int now, int before) {
    return now >= 0 && now != before;
}

// The arguments a Windows shortcut (.lnk) gives its program are stored in it as UTF-16.
bool shortcutGives(const QString& shortcut, const QString& arguments) {
    QFile file(shortcut);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray utf16(reinterpret_cast<const char*>(arguments.utf16()), arguments.size() * 2);
    return file.readAll().contains(utf16);
}

// The box around everything on a white ground: a window's controls and E, or a printed page's.
QRect contentBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qRed(pixel) < 200 || qGreen(pixel) < 200 || qBlue(pixel) < 200) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

QRect scaled(const QRect& rect, double scale) {
    return {qRound(rect.x() * scale), qRound(rect.y() * scale), qRound(rect.width() * scale),
            qRound(rect.height() * scale)};
}

class TestWindowsProgram : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void versionAndHelpAnswerOnTheConsole();
    void japaneseHelpOnAConsoleOfAnotherCodePage();
    void zipProgramAsAUserUsesIt_data();
    void zipProgramAsAUserUsesIt();
    void hardCopyReachesTheSpooler();
    void keysAloneDriveBothModes();
    void classListInCodePage932IsFilledAndReadBack();
    void installerInstallsAndUninstallerRemovesEverything();
    void subpixelRingsReadTrue_data();
    void subpixelRingsReadTrue();

private:
    QProcessEnvironment wineEnvironment() const;
    // The Windows program started in the test's prefix, as a user starts it; null when it did not start.
    std::unique_ptr<RunningProgram> startUnderWine(const QString& program,
                                                   const QStringList& arguments = {}) const;
    QStringList wine(const QString& program) const { return {wineScript(u"wine.sh"_s), program}; }
    bool setDpi(int dpi);
    // Where a Windows path, with its %VARIABLES%, lies on this machine; empty when Wine cannot say.
    QString hostPath(const QString& windows_path) const;
    // Japanese that the picture of a screen area reads as, by OCR.
    QString readJapanese(const QImage& area) const;
    QString zipProgram() const { return QDir(unpacked_.path()).filePath(u"tivorel/tivorel.exe"_s); }

    QTemporaryDir prefix_;
    QTemporaryDir unpacked_;
    QProcess window_manager_;
    std::unique_ptr<XBellCounter> x_bells_;
};

void TestWindowsProgram::initTestCase() {
    QVERIFY(prefix_.isValid() && unpacked_.isValid());
    x_bells_ = std::make_unique<XBellCounter>();
    QVERIFY2(x_bells_->ready(), "no X server with the XKB extension");
    // Wine leaves the frames of its windows to the window manager, as on a desktop.
    window_manager_.start(u"openbox"_s, {u"--sm-disable"_s});
    QVERIFY(window_manager_.waitForStarted());

    const QProcessEnvironment host = QProcessEnvironment::systemEnvironment();
    QVERIFY(run({u"bash"_s, wineScript(u"wine-prefix.sh"_s), prefix_.path()}, host));
    // One Wine server for the whole run, as on a desktop where Wine is in use: each program starts
    // at once instead of waiting for a server and Wine's own services to start again.
    QVERIFY(run({u"wineserver"_s, u"-p"_s}, wineEnvironment()));
    const QStringList zips = QDir(fromBuild({})).entryList({u"tivorel-*-windows-x64.zip"_s});
    QCOMPARE(zips.size(), 1);
    QVERIFY(run({u"cmake"_s, u"-E"_s, u"chdir"_s, unpacked_.path(), u"cmake"_s, u"-E"_s, u"tar"_s, u"xf"_s,
                 fromBuild(zips.constFirst())},
                host));
    // The zip holds one folder named after the package; the tests run it as "tivorel".
    const QStringList folders = QDir(unpacked_.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(folders.size(), 1);
    QVERIFY(QDir(unpacked_.path()).rename(folders.constFirst(), u"tivorel"_s));
    QVERIFY(QFile::exists(zipProgram()));
}

void TestWindowsProgram::cleanupTestCase() {
    run({u"wineserver"_s, u"-k"_s}, wineEnvironment());
    window_manager_.terminate();
    window_manager_.waitForFinished();
}

QProcessEnvironment TestWindowsProgram::wineEnvironment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"WINEPREFIX"_s, QDir(prefix_.path()).filePath(u"prefix"_s));
    environment.insert(u"FONTCONFIG_FILE"_s, QDir(prefix_.path()).filePath(u"fonts.conf"_s));
    return environment;
}

std::unique_ptr<RunningProgram> TestWindowsProgram::startUnderWine(const QString& program,
                                                                   const QStringList& arguments) const {
    const QProcessEnvironment environment = wineEnvironment();
    auto started = std::make_unique<RunningProgram>(
        wine(program) + arguments,
        QList<std::pair<QString, QString>>{{u"WINEPREFIX"_s, environment.value(u"WINEPREFIX"_s)},
                                           {u"FONTCONFIG_FILE"_s, environment.value(u"FONTCONFIG_FILE"_s)}});
    return started->started() ? std::move(started) : nullptr;
}

bool TestWindowsProgram::setDpi(int dpi) {
    return run(wine(u"reg"_s) + QStringList{u"add"_s, u"HKCU\\Control Panel\\Desktop"_s, u"/v"_s,
                                            u"LogPixels"_s, u"/t"_s, u"REG_DWORD"_s, u"/d"_s,
                                            QString::number(dpi), u"/f"_s},
               wineEnvironment())
        .has_value();
}

QString TestWindowsProgram::hostPath(const QString& windows_path) const {
    const auto expanded =
        run(wine(u"cmd"_s) + QStringList{u"/c"_s, u"echo "_s + windows_path}, wineEnvironment());
    if (!expanded) {
        return {};
    }
    const auto host = run({u"winepath"_s, u"-u"_s, expanded->trimmed()}, wineEnvironment());
    return host ? host->trimmed() : QString();
}

QString TestWindowsProgram::readJapanese(const QImage& area) const {
    QTemporaryDir dir;
    const QString png = dir.filePath(u"area.png"_s);
    // OCR reads small type best enlarged and in grey.
    area.scaled(area.size() * 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_Grayscale8)
        .save(png);
    const auto text = run({u"tesseract"_s, png, u"-"_s, u"-l"_s, u"jpn"_s, u"--psm"_s, u"6"_s},
                          QProcessEnvironment::systemEnvironment());
    return text ? QString(*text).remove(u' ').remove(u'\n') : QString();
}

void TestWindowsProgram::versionAndHelpAnswerOnTheConsole() {
    QVERIFY(setDpi(96));
    int status = -1;
    const auto version = run(wine(zipProgram()) + QStringList{u"--version"_s}, wineEnvironment(), &status);
    QVERIFY(version);
    QCOMPARE(status, 0);
    QVERIFY2(version->startsWith(u"tivorel "_s), qPrintable(*version));
    const auto help = run(wine(zipProgram()) + QStringList{u"--help"_s}, wineEnvironment(), &status);
    QVERIFY(help);
    QCOMPARE(status, 0);
    QVERIFY2(help->contains(u"--accuracy"_s), qPrintable(*help));
    // The help ends with the guide beside the program, which the zip brings.
    const QString guide = help->trimmed().section(u'\n', -1).section(u": "_s, 1);
    QVERIFY2(guide.endsWith(u"user-guide.html"_s), qPrintable(*help));
    const auto guide_here = run({u"winepath"_s, u"-u"_s, guide}, wineEnvironment());
    QVERIFY(guide_here);
    QVERIFY2(QFile::exists(guide_here->trimmed()), qPrintable(guide));
    const auto misuse =
        run(wine(zipProgram()) + QStringList{u"--no-such-option"_s}, wineEnvironment(), &status);
    QVERIFY(misuse);
    QCOMPARE(status, 2);
}

// In a console whose code page is not Japanese, Japanese written as bytes turns into question
// marks; the help is given to the console in its own characters and reads right. script(1) gives
// Wine a terminal, which Wine makes the program's console; the code page comes from LC_CTYPE and
// the language of the texts from LANG.
void TestWindowsProgram::japaneseHelpOnAConsoleOfAnotherCodePage() {
    QProcessEnvironment environment = wineEnvironment();
    environment.remove(u"LC_ALL"_s);
    environment.insert(u"LANG"_s, u"ja_JP.UTF-8"_s);
    environment.insert(u"LC_CTYPE"_s, u"C.UTF-8"_s);
    const QString command = wine(zipProgram()).join(u' ') + u" --help"_s;
    const auto console = run({u"script"_s, u"-qec"_s, command, u"/dev/null"_s}, environment);
    QVERIFY(console);
    QVERIFY2(console->contains(u"このヘルプを表示して終了します。"_s), qPrintable(*console));
}

void TestWindowsProgram::zipProgramAsAUserUsesIt_data() {
    QTest::addColumn<int>("dpi");
    QTest::addColumn<double>("scale");
    QTest::newRow("100 %") << 96 << 1.0;
    QTest::newRow("150 %") << 144 << 1.5;
}

void TestWindowsProgram::zipProgramAsAUserUsesIt() {
    QFETCH(int, dpi);
    QFETCH(double, scale);
    QVERIFY(setDpi(dpi));
    const int rung_before = x_bells_->rung_so_far();
    const std::unique_ptr<RunningProgram> started = startUnderWine(zipProgram());
    QVERIFY(started);
    RunningProgram& program = *started;

    QVERIFY(program.waitForWindow(u"Form1"_s, kWineTimeoutMs));
    program.setScale(scale);
    QTRY_COMPARE_WITH_TIMEOUT(picture(program.window()).size(), kTopScreen * scale, kPresentationTimeoutMs);
    // The window can have its size a moment before its captions are painted: read until they are.
    QString captions;
    const auto both_captions_read = [&] {
        captions = readJapanese(picture(program.window()).copy(scaled(kModeCaptions, scale)));
        return captions.contains(u"マニュアルモード"_s) && captions.contains(u"視力測定モード"_s);
    };
    QTRY_VERIFY2_WITH_TIMEOUT(both_captions_read(), qPrintable(captions), kPresentationTimeoutMs);

    program.click(form1::kManualMode);
    QVERIFY(program.waitForWindow(u"Form2"_s, kWineTimeoutMs));
    QTRY_COMPARE_WITH_TIMEOUT(x_bells_->rung_so_far() - rung_before, 1, kPresentationTimeoutMs);
    const QRect area = scaled(kOptotypeArea, scale);
    QTRY_COMPARE_WITH_TIMEOUT(figureBox(picture(program.window()), area).size(),
                              QSize(kLevelOneE, kLevelOneE) * scale, kPresentationTimeoutMs);
    const auto opening = [&] { return opening_seen(picture(program.window()), area); };
    int first = -1;
    QTRY_VERIFY_WITH_TIMEOUT((first = opening()) >= 0, kPresentationTimeoutMs);

    program.click(form2::kSameSize);
    QTRY_VERIFY_WITH_TIMEOUT(opensAnotherWay(opening(), first), kPresentationTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(x_bells_->rung_so_far() - rung_before, 2, kPresentationTimeoutMs);

    program.click(form2::kToMeasurement);
    QVERIFY(program.waitForWindow(u"Form4"_s, kWineTimeoutMs));
    QTRY_COMPARE_WITH_TIMEOUT(x_bells_->rung_so_far() - rung_before, 3, kPresentationTimeoutMs);

    program.click(form4::kEnd);
    QVERIFY(program.endsCleanly());
    QCOMPARE(x_bells_->rung_so_far() - rung_before, 3);
}

void TestWindowsProgram::subpixelRingsReadTrue_data() {
    zipProgramAsAUserUsesIt_data();
}

// The Start menu's screening, --subpixel --screening, at the default calibration (300 cm, 61 mm):
// the school's three rings on the manual screen, read from the X server's pixels in linear light,
// each gap and stroke at its true width at the desktop's scale.
void TestWindowsProgram::subpixelRingsReadTrue() {
    QFETCH(int, dpi);
    QFETCH(double, scale);
    QVERIFY(setDpi(dpi));
    const std::unique_ptr<RunningProgram> started =
        startUnderWine(zipProgram(), {u"--subpixel"_s, u"--screening"_s});
    QVERIFY(started);
    RunningProgram& program = *started;
    QVERIFY(program.waitForWindow(u"Form1"_s, kWineTimeoutMs));
    program.setScale(scale);
    program.click(form1::kManualMode);
    QVERIFY(program.waitForWindow(u"Form2"_s, kWineTimeoutMs));
    const QRect area = scaled(kOptotypeArea, scale);
    for (Level level = kFirstLevel; level <= last_level(ChartLines::school); ++level) {
        const OptotypeGeometry twips =
            optotype_geometry(line_decimal_text(ChartLines::school, level), 300, 61, 61);
        const QRectF box(twips.left / 15 * scale, twips.top / 15 * scale, twips.width / 15 * scale,
                         twips.height / 15 * scale);
        // The line is shown once the figure's dark pixels span its size, less its lighter edges.
        QTRY_VERIFY_WITH_TIMEOUT(
            std::abs(figureBox(picture(program.window()), area).width() - box.width()) <= 3,
            kPresentationTimeoutMs);
        int gap = -1;
        QTRY_VERIFY_WITH_TIMEOUT((gap = gap_in_box(picture(program.window()), box)) >= 0,
                                 kPresentationTimeoutMs);
        for (const Judged& feature : read_figure(picture(program.window()), box, gap, true)) {
            QVERIFY2(feature.within(), "line " + QByteArray::number(level) + ": " + judged_text(feature));
        }
        if (level < last_level(ChartLines::school)) {
            program.click(form2::kSmaller);
        }
    }
    program.click(form2::kEnd);
    QVERIFY(program.endsCleanly());
}

void TestWindowsProgram::hardCopyReachesTheSpooler() {
    const QString pdf_dir = qEnvironmentVariable("TIVOREL_TEST_PDF_DIR");
    QVERIFY2(!pdf_dir.isEmpty(), "start through CTest: the private CUPS server is missing");
    QVERIFY(setDpi(96));
    const PrintedPdf printed(pdf_dir);
    const std::unique_ptr<RunningProgram> started = startUnderWine(zipProgram());
    QVERIFY(started);
    RunningProgram& program = *started;
    QVERIFY(program.waitForWindow(u"Form1"_s, kWineTimeoutMs));
    program.click(form1::kMeasurementMode);
    QVERIFY(program.waitForWindow(u"Form4"_s, kWineTimeoutMs));
    QTRY_VERIFY_WITH_TIMEOUT(figureBox(picture(program.window()), kMeasurementOptotypeArea).isValid(),
                             kPresentationTimeoutMs);
    const QRect window_content = contentBox(picture(program.window()));
    program.click(form4::kPrint);
    QTRY_VERIFY_WITH_TIMEOUT(printed.isComplete(), kWineTimeoutMs);
    QCOMPARE(pdfPageCount(printed.path()), 1);
    // The page is the window's picture, enlarged alike in both directions to fit the paper.
    const QRect page_content = contentBox(rasterisePdf(printed.path(), kPageDpi));
    QVERIFY(page_content.isValid());
    const double across = double(page_content.width()) / window_content.width();
    const double down = double(page_content.height()) / window_content.height();
    QVERIFY2(qAbs(across / down - 1) < 0.02, qPrintable(u"%1 across, %2 down"_s.arg(across).arg(down)));
    program.click(form4::kEnd);
    QVERIFY(program.endsCleanly());
}

void TestWindowsProgram::installerInstallsAndUninstallerRemovesEverything() {
    const QStringList installers = QDir(fromBuild({})).entryList({u"tivorel-*-setup.exe"_s});
    QCOMPARE(installers.size(), 1);
    const QProcessEnvironment environment = wineEnvironment();
    QVERIFY(run(wine(fromBuild(installers.constFirst())) + QStringList{u"/S"_s}, environment));

    const QDir installed(hostPath(u"%LOCALAPPDATA%\\Programs\\Tivorel"_s));
    QVERIFY2(QFile::exists(installed.filePath(u"tivorel.exe"_s)), qPrintable(installed.path()));
    QVERIFY(QFile::exists(installed.filePath(u"uninstall.exe"_s)));
    // The console's code page would mangle the entry's Japanese name: Wine is asked for the folder.
    const QString menu_entry = QDir(hostPath(u"%APPDATA%\\Microsoft\\Windows\\Start Menu\\Programs"_s))
                                   .filePath(u"Tivorel 視力表.lnk"_s);
    QVERIFY2(QFile::exists(menu_entry), qPrintable(menu_entry));
    // The second entry starts the same program with the Landolt ring.
    const QString ring_entry = QFileInfo(menu_entry).dir().filePath(u"Tivorel 視力表（ランドルト環）.lnk"_s);
    QVERIFY2(QFile::exists(ring_entry), qPrintable(ring_entry));
    QVERIFY(shortcutGives(ring_entry, u"--subpixel --optotype landolt"_s));
    const QString screening_entry =
        QFileInfo(menu_entry).dir().filePath(u"Tivorel 視力表（学校の 370 方式）.lnk"_s);
    QVERIFY2(QFile::exists(screening_entry), qPrintable(screening_entry));
    QVERIFY(shortcutGives(screening_entry, u"--subpixel --screening"_s));
    const QString decimal_entry =
        QFileInfo(menu_entry).dir().filePath(u"Tivorel 視力表（小数視力 0.1〜2.0）.lnk"_s);
    QVERIFY2(QFile::exists(decimal_entry), qPrintable(decimal_entry));
    QVERIFY(shortcutGives(decimal_entry, u"--subpixel --decimal"_s));

    const std::unique_ptr<RunningProgram> started = startUnderWine(installed.filePath(u"tivorel.exe"_s));
    QVERIFY(started);
    RunningProgram& program = *started;
    QVERIFY(program.waitForWindow(u"Form1"_s, kWineTimeoutMs));
    program.click(form1::kManualMode);
    QVERIFY(program.waitForWindow(u"Form2"_s, kWineTimeoutMs));
    QTRY_VERIFY_WITH_TIMEOUT(opening_seen(picture(program.window()), kOptotypeArea) >= 0,
                             kPresentationTimeoutMs);
    program.click(form2::kEnd);
    QVERIFY(program.endsCleanly());

    // Started as the Start menu starts it: Windows' start command opens the shortcut and waits.
    const std::unique_ptr<RunningProgram> from_menu =
        startUnderWine(u"start"_s, {u"/wait"_s, u"/unix"_s, ring_entry});
    QVERIFY(from_menu);
    QVERIFY(from_menu->waitForWindow(u"Form1"_s, kWineTimeoutMs));
    from_menu->click(form1::kManualMode);
    QVERIFY(from_menu->waitForWindow(u"Form2"_s, kWineTimeoutMs));
    QTRY_VERIFY_WITH_TIMEOUT(gap_seen(picture(from_menu->window()), kOptotypeArea) >= 0,
                             kPresentationTimeoutMs);
    from_menu->click(form2::kEnd);
    QVERIFY(from_menu->endsCleanly());

    QVERIFY(run(wine(installed.filePath(u"uninstall.exe"_s)) + QStringList{u"/S"_s}, environment));
    // The uninstaller goes on in a copy of itself, which removes the folder last.
    QTRY_VERIFY2_WITH_TIMEOUT(
        !installed.exists(),
        qPrintable(installed.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u' ')), kWineTimeoutMs);
    QVERIFY(!QFile::exists(menu_entry));
    QVERIFY(!QFile::exists(ring_entry));
    QVERIFY(!QFile::exists(screening_entry));
    QVERIFY(!QFile::exists(decimal_entry));
}

// From across the room, with no pointer: a presenter's Page Down and Page Up step the manual mode,
// and the arrows and the number pad's 5 answer the measurement to its end.
void TestWindowsProgram::keysAloneDriveBothModes() {
    QVERIFY(setDpi(96));
    const std::unique_ptr<RunningProgram> started = startUnderWine(zipProgram());
    QVERIFY(started);
    RunningProgram& program = *started;
    QVERIFY(program.waitForWindow(u"Form1"_s, kWineTimeoutMs));
    program.click(form1::kManualMode);
    QVERIFY(program.waitForWindow(u"Form2"_s, kWineTimeoutMs));
    QTRY_COMPARE_WITH_TIMEOUT(figureBox(picture(program.window()), kOptotypeArea).width(), kLevelOneE,
                              kPresentationTimeoutMs);
    program.pressKeys({u"Next"_s});
    QTRY_COMPARE_WITH_TIMEOUT(figureBox(picture(program.window()), kOptotypeArea).width(), kLevelTwoE,
                              kPresentationTimeoutMs);
    program.pressKeys({u"Prior"_s});
    QTRY_COMPARE_WITH_TIMEOUT(figureBox(picture(program.window()), kOptotypeArea).width(), kLevelOneE,
                              kPresentationTimeoutMs);

    program.click(form2::kToMeasurement);
    QVERIFY(program.waitForWindow(u"Form4"_s, kWineTimeoutMs));
    // Each answer but the last brings a figure that opens another way.
    const auto opening_now = [&] {
        return opening_seen(picture(program.window()), kMeasurementOptotypeArea);
    };
    const auto answer = [&](const QString& key) {
        const int before = opening_now();
        program.pressKeys({key.isEmpty() ? QString::fromLatin1(kArrowKeys[before]) : key});
        return QTest::qWaitFor([&] { return opensAnotherWay(opening_now(), before); },
                               kPresentationTimeoutMs);
    };
    QTRY_VERIFY_WITH_TIMEOUT(opening_now() >= 0, kPresentationTimeoutMs);
    // Two right answers in a row pass the first line.
    QVERIFY(answer({}));
    QVERIFY(answer({}));
    QCOMPARE(figureBox(picture(program.window()), kMeasurementOptotypeArea).width(), kLevelTwoE);
    // "？" twice ends the test: the pad gives way to 再測定.
    QVERIFY(answer(u"KP_5"_s));
    program.pressKeys({u"KP_5"_s});
    QTRY_VERIFY_WITH_TIMEOUT(
        readJapanese(picture(program.window()).copy(kRemeasureButton)).contains(u"再測定"_s),
        kPresentationTimeoutMs);
    program.click(form4::kEnd);
    QVERIFY(program.endsCleanly());
}

// Excel's "CSV (コンマ区切り)" on a Japanese Windows, filled through the code page API: the pupil's
// grade goes in, every byte of the sheet the program does not fill stays, 髙 among them in the form
// Excel wrote (a round trip through Unicode would turn its 0xEE 0xE0 into 0xFB 0xFC).
void TestWindowsProgram::classListInCodePage932IsFilledAndReadBack() {
    QVERIFY(setDpi(96));
    const QTemporaryDir folder;
    const QString sheet = folder.filePath(u"3年2組.csv"_s);
    // "番号,氏名\r\n1,髙橋\r\n" in code page 932.
    const QByteArray before("\x94\xD4\x8D\x86,\x8E\x81\x96\xBC\r\n1,\xEE\xE0\x8B\xB4\r\n");
    {
        QFile file(sheet);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(before) == before.size());
    }
    const auto windows_path = run({u"winepath"_s, u"-w"_s, sheet}, wineEnvironment());
    QVERIFY(windows_path);
    const std::unique_ptr<RunningProgram> started =
        startUnderWine(zipProgram(), {u"--screening"_s, u"--record"_s, windows_path->trimmed()});
    QVERIFY(started);
    RunningProgram& program = *started;
    QVERIFY(program.waitForWindow(u"記録 — 3年2組.csv"_s, kWineTimeoutMs));
    QVERIFY(program.waitForWindow(u"Form1"_s, kWineTimeoutMs));
    program.click(form1::kMeasurementMode);
    QVERIFY(program.waitForWindow(u"Form4"_s, kWineTimeoutMs));
    // "？" twice ends the screening at its first line: D.
    program.pressKeys({u"KP_5"_s});
    QTest::qWait(500);
    program.pressKeys({u"KP_5"_s});
    const QByteArray filled(
        "\x94\xD4\x8D\x86,\x8E\x81\x96\xBC,\x89\x45\x97\x87\x8A\xE1,\x89\x45\x8B\xB8\x90\xB3,"
        "\x8D\xB6\x97\x87\x8A\xE1,\x8D\xB6\x8B\xB8\x90\xB3\r\n1,\xEE\xE0\x8B\xB4,D\r\n");
    const auto bytes = [&sheet] {
        QFile file(sheet);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QTRY_COMPARE_WITH_TIMEOUT(bytes(), filled, kPresentationTimeoutMs);
    QFile log(folder.filePath(u"3年2組-測定記録.csv"_s));
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The eye and 裸眼 in code page 932, after the pupil's cells (the log writes 髙 as the code page
    // API does: 0xFB 0xFC).
    QVERIFY(log.readAll().contains("\x8B\xB4,\x89\x45,\x97\x87\x8A\xE1,370\x95\xFB\x8E\xAE,"));
    program.click(form4::kEnd);
    QVERIFY(program.endsCleanly());
    // The sheet and its log, and no file the replace wrote first.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

}  // namespace
}  // namespace tivorel::testing

QTEST_MAIN(tivorel::testing::TestWindowsProgram)
#include "tst_windows_program.moc"
