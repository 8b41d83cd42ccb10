#include "app/application.h"
#include "app/glyphs.h"
#include "app/ini_u.h"
#include "dialogs/newsection_u.h"

#include <QCommandLineParser>
#include <QIcon>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace {

void Describe(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QStringLiteral("View and edit INI files."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The INI file to show at start."),
                                 QStringLiteral("[FILE]"));
}

void NameTheProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("Quorvel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));
}

// --help and --version answer on the terminal before anything needs a display.
// Options of Qt's own (-platform, -style, ...) are not known here; they are
// taken off by the application object and the line is checked again there.
void AnswerHelpAndVersion(int argc, char** argv)
{
    int count = argc;
    QCoreApplication terminal(count, argv);
    NameTheProgram();
    QCommandLineParser parser;
    Describe(parser);
    parser.parse(QCoreApplication::arguments());
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
}

// The command line argument as bytes: a file name need not be valid text.
std::string ArgumentBytes(const QString& argument, int argc, char** argv)
{
    for (int i = argc - 1; i > 0; --i)
        if (QString::fromLocal8Bit(argv[i]) == argument)
            return argv[i];
    return argument.toLocal8Bit().toStdString();
}

std::string AbsolutePath(std::string path)
{
    while (path.size() > 2 && path.compare(0, 2, "./") == 0)
        path.erase(0, 2);
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.string();
}

} // namespace

int main(int argc, char** argv)
{
    AnswerHelpAndVersion(argc, argv);

    TApplication app(argc, argv);
    NameTheProgram();
    QGuiApplication::setDesktopFileName(QStringLiteral(QUORVEL_APP_ID));
    QCommandLineParser parser;
    Describe(parser);
    parser.process(app);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        std::fputs("quorvel: one FILE at most\n", stderr);
        return 1;
    }
    std::optional<std::string> file;
    if (!files.isEmpty())
        file = AbsolutePath(ArgumentBytes(files.front(), argc, argv));

    TApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(QUORVEL_APP_ID), AppIcon()));
    TfmMain mainWindow;
    TfmNewSection newSection;
    fmNewSection = &newSection;
    mainWindow.showMaximized();
    if (file)
        RunHandler([&] { mainWindow.OpenIniFile(*file); });
    const int result = app.exec();
    fmNewSection = nullptr;
    return result;
}
