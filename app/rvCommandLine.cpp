// The command line.
#include "rvCommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

namespace {
// Options that QGuiApplication, QApplication and the X11 platform take out of
// the command line themselves; they are known here only so that they are not
// refused as unknown. The first take a value.
constexpr const char *QtValueOptions[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "geometry",
    "qwindowtitle", "title", "qwindowicon", "icon", "style", "stylesheet",
    "session", "display", "name", "visual", "qmljsdebugger",
};
constexpr const char *QtFlagOptions[] = {"reverse", "widgetcount", "testability", "nograb", "dograb"};

void Print(FILE *To, const QString &Text)
{
    std::fputs(Text.toLocal8Bit().constData(), To);
    std::fflush(To);
}
} // namespace

std::optional<int> RvHandleCommandLine(int Argc, char **Argv)
{
    // The usual start, from the desktop menu: nothing to read.
    if (Argc <= 1)
        return std::nullopt;

    QStringList Args;
    for (int I = 0; I < Argc; ++I)
        Args << QString::fromLocal8Bit(Argv[I]);
    const QString Program = QFileInfo(Args.constFirst()).fileName();

    QCommandLineParser Parser;
    // Like Qt's own options: -platform is one option, not eight letters.
    Parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    Parser.setApplicationDescription(
        QStringLiteral("Repvane Lite, an offline reference of strength-training exercises and\n"
                       "workouts. Started without options, it opens its window; the manual page\n"
                       "repvane-lite(1) tells more."));
    const QCommandLineOption Help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Print this help and exit."));
    const QCommandLineOption Version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Print the version and exit."));
    Parser.addOption(Help);
    Parser.addOption(Version);
    const auto AddQtOption = [&Parser](const char *Name, bool TakesValue) {
        QCommandLineOption O(QString::fromLatin1(Name));
        if (TakesValue)
            O.setValueName(QStringLiteral("value"));
        O.setFlags(QCommandLineOption::HiddenFromHelp);
        Parser.addOption(O);
    };
    for (const char *Name : QtValueOptions)
        AddQtOption(Name, true);
    for (const char *Name : QtFlagOptions)
        AddQtOption(Name, false);

    const auto Refuse = [&](const QString &What) {
        Print(stderr, QStringLiteral("%1: %2\nTry '%1 --help' for the options.\n").arg(Program, What));
        return 2;
    };
    if (!Parser.parse(Args))
        return Refuse(Parser.errorText());
    if (Parser.isSet(Help)) {
        // Without an application object Qt has no name for the usage line.
        Print(stdout, Parser.helpText().replace(QLatin1String("<executable_name>"), Program));
        return 0;
    }
    if (Parser.isSet(Version)) {
        Print(stdout, QCoreApplication::applicationName() + QLatin1Char(' ') +
                          QCoreApplication::applicationVersion() + QLatin1Char('\n'));
        return 0;
    }
    if (!Parser.positionalArguments().isEmpty())
        return Refuse(QStringLiteral("Unexpected argument '%1'.").arg(Parser.positionalArguments().constFirst()));
    return std::nullopt;
}
