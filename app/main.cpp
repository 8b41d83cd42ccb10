#include "app/application.h"
#include "app/glyphs.h"
#include "app/ini_u.h"
#include "dialogs/newsection_u.h"

#include <QCommandLineParser>
#include <QIcon>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace {

void NameTheProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("Quorvel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));
}

// Reads the command line before anything needs a display: --help, --version
// and mistakes are answered on the terminal and end the program here. Qt's
// own options (-platform, -style, ...) are known, unlisted, and left to the
// application object. Returns the FILE argument, if any.
std::optional<QString> ReadCommandLine(int argc, char** argv)
{
    int count = argc;
    QCoreApplication terminal(count, argv);
    NameTheProgram();
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral("View and edit INI files."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The INI file to show at start."),
                                 QStringLiteral("[FILE]"));
    for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                             "qwindowicon", "qwindowtitle", "session", "display", "geometry", "name", "title", "style",
                             "stylesheet", "reverse", "widgetcount", "nograb", "dograb"}) {
        const bool flag = std::string_view(name) == "reverse" || std::string_view(name) == "widgetcount" ||
                          std::string_view(name) == "nograb" || std::string_view(name) == "dograb";
        QCommandLineOption option(QString::fromLatin1(name), QString(), flag ? QString() : QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    parser.process(terminal);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        std::fputs("quorvel: one FILE at most; see quorvel --help\n", stderr);
        std::exit(1);
    }
    if (files.isEmpty()) return std::nullopt;
    return files.front();
}

// The command line argument as bytes: a file name need not be valid text.
std::string ArgumentBytes(const QString& argument, int argc, char** argv)
{
    for (int i = argc - 1; i > 0; --i)
        if (QString::fromLocal8Bit(argv[i]) == argument) return argv[i];
    return argument.toLocal8Bit().toStdString();
}

std::string AbsolutePath(std::string path)
{
    while (path.size() > 2 && path.compare(0, 2, "./") == 0) path.erase(0, 2);
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.string();
}

}  // namespace

int main(int argc, char** argv)
{
    const std::optional<QString> fileArgument = ReadCommandLine(argc, argv);

    TApplication app(argc, argv);
    NameTheProgram();
    if (qgetenv("QUORVEL_PALETTE") == "dark") {
        TApplication::setStyle(QStringLiteral("Fusion"));
        TApplication::setPalette(DarkPalette());
    }
    QGuiApplication::setDesktopFileName(QStringLiteral(QUORVEL_APP_ID));
    // Our own drawing: the desktop finds the installed icon through the
    // desktop entry; an icon theme look-up here would cost the start dearly.
    TApplication::setWindowIcon(AppIcon());
    TfmMain mainWindow;
    TfmNewSection newSection;
    fmNewSection = &newSection;
    mainWindow.showMaximized();
    if (fileArgument) {
        const std::string file = AbsolutePath(ArgumentBytes(*fileArgument, argc, argv));
        RunHandler([&] { mainWindow.OpenIniFile(file); });
    }
    const int result = app.exec();
    fmNewSection = nullptr;
    return result;
}
