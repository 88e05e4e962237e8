#include "tests/print/pdf_probe.h"

#include <QDebug>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdlib>
#include <optional>

using namespace Qt::StringLiterals;

namespace tivorel::print_test {
namespace {

// Generous: the tools are quick, but a loaded CI machine is not.
constexpr int kToolTimeoutMs = 60000;

// Standard output of a command-line tool, or nothing when it cannot run or reports failure.
std::optional<QByteArray> runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(kToolTimeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning().noquote() << program << arguments.join(u' ') << "failed:" << process.errorString()
                             << process.readAllStandardError();
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

// Ids of the jobs the server still has to finish (pending, held or processing); nothing when
// the server cannot be asked.
std::optional<QList<int>> unfinishedJobIds() {
    const auto listing = runTool(u"lpstat"_s, {u"-W"_s, u"not-completed"_s, u"-o"_s});
    if (!listing) {
        return std::nullopt;
    }
    // Lines read "<queue>-<id>  <user>  <size>  <date>".
    static const QRegularExpression jobLine(u"^\\S+-(\\d+)\\s"_s, QRegularExpression::MultilineOption);
    QList<int> ids;
    for (const auto& match : jobLine.globalMatch(QString::fromLocal8Bit(*listing))) {
        ids.append(match.captured(1).toInt());
    }
    return ids;
}

QSet<QString> pdfFilesIn(const QString& dir) {
    QSet<QString> files;
    const QDir folder(dir);
    for (const QString& name : folder.entryList({u"*.pdf"_s}, QDir::Files)) {
        files.insert(folder.absoluteFilePath(name));
    }
    return files;
}

bool isNear(QRgb pixel, const QColor& colour, int tolerance) {
    return std::abs(qRed(pixel) - colour.red()) <= tolerance &&
           std::abs(qGreen(pixel) - colour.green()) <= tolerance &&
           std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

// Calls `visit(x, y)` for every pixel near `colour`.
template <typename Visit>
void forEachPixelOfColour(const QImage& image, const QColor& colour, int tolerance, Visit visit) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            if (isNear(line[x], colour, tolerance)) {
                visit(x, y);
            }
        }
    }
}

}  // namespace

QString pdfOutputDir() {
    return qEnvironmentVariable("TIVOREL_TEST_PDF_DIR");
}

PrintedPdf::PrintedPdf(const QString& dir) : dir_(dir), before_(pdfFilesIn(dir)) {}

QStringList PrintedPdf::newFiles() const {
    QStringList added = (pdfFilesIn(dir_) - before_).values();
    added.sort();
    return added;
}

QString PrintedPdf::path() const {
    const QStringList added = newFiles();
    return added.size() == 1 ? added.first() : QString();
}

int PrintedPdf::jobId() const {
    static const QRegularExpression jobSuffix(u"-job_(\\d+)\\.pdf$"_s);
    return jobSuffix.match(path()).captured(1).toInt();
}

bool PrintedPdf::isComplete() const {
    const int id = jobId();
    if (id == 0) {
        return false;
    }
    const auto unfinished = unfinishedJobIds();
    return unfinished && !unfinished->contains(id);
}

int pdfPageCount(const QString& pdf) {
    const auto info = runTool(u"pdfinfo"_s, {pdf});
    if (!info) {
        return 0;
    }
    static const QRegularExpression pagesLine(u"^Pages:\\s+(\\d+)$"_s, QRegularExpression::MultilineOption);
    return pagesLine.match(QString::fromLocal8Bit(*info)).captured(1).toInt();
}

QImage rasterisePdf(const QString& pdf, int dpi) {
    const QTemporaryDir scratch;
    if (!scratch.isValid()) {
        return {};
    }
    const QString prefix = scratch.filePath(u"page"_s);
    const QString resolution = QString::number(dpi);
    if (!runTool(u"pdftoppm"_s, {u"-r"_s, resolution, u"-png"_s, u"-singlefile"_s, pdf, prefix})) {
        return {};
    }
    return QImage(prefix + u".png"_s);
}

QRect boundsOfColour(const QImage& image, const QColor& colour, int tolerance) {
    QRect bounds;
    forEachPixelOfColour(image, colour, tolerance, [&bounds](int x, int y) { bounds |= QRect(x, y, 1, 1); });
    return bounds;
}

qsizetype countOfColour(const QImage& image, const QColor& colour, int tolerance) {
    qsizetype count = 0;
    forEachPixelOfColour(image, colour, tolerance, [&count](int, int) { ++count; });
    return count;
}

}  // namespace tivorel::print_test
