// Walks the accessible objects of one application on the accessibility bus
// the way an assistive technology reads them, and prints one line per
// object it visits:
//   path <TAB> role name <TAB> state bits (hex) <TAB> child count <TAB> name
//   <TAB> description
// Every visited object is asked for its properties with the standard
// org.freedesktop.DBus.Properties.GetAll query; name and child count come
// from that answer. The children of an object are visited when it is
// showing on the screen (the application object always). Before the walk,
// property calls that lack arguments are sent to the application object:
// they must be turned away with an error, not left unanswered.
//
// Usage: rv_atspi_walk <bus name of the application>
// Exit status: 0 when every object answered, 2 when one did not (the message
// says which and why), 1 when the accessibility bus cannot be reached.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QTextStream>
#include <cstdio>

namespace {

const int CallTimeoutMs = 5000;
const int MaxObjects = 20000;   // a tree larger than this is a fault of its own
const QString AccessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
const QString RootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
constexpr int StateShowing = 25;   // AtspiStateType

QTextStream &Err()
{
    static QTextStream S(stderr);
    return S;
}

struct TWalker {
    QDBusConnection Bus;
    QString Service;
    int Visited = 0;
    QString Failure;

    QDBusMessage Call(const QString &Path, const QString &Interface, const QString &Method,
                      const QVariantList &Args = {})
    {
        QDBusMessage M = QDBusMessage::createMethodCall(Service, Path, Interface, Method);
        M.setArguments(Args);
        const QDBusMessage R = Bus.call(M, QDBus::Block, CallTimeoutMs);
        if (R.type() != QDBusMessage::ReplyMessage && Failure.isEmpty())
            Failure = QStringLiteral("%1.%2 on %3: %4 %5").arg(Interface, Method, Path, R.errorName(), R.errorMessage());
        return R;
    }

    static QVariant Plain(QVariant V)
    {
        if (V.metaType() == QMetaType::fromType<QDBusVariant>())
            V = V.value<QDBusVariant>().variant();
        return V;
    }

    static QString OneLine(QString S)
    {
        S.replace(QLatin1Char('\t'), QLatin1Char(' '));
        S.replace(QLatin1Char('\n'), QLatin1Char(' '));
        S.replace(QLatin1Char('\r'), QLatin1Char(' '));
        return S;
    }

    // Calls that lack arguments; an error reply is the right answer, no
    // reply at all (the program gone or stuck) is not.
    bool ProbeMalformed(const QString &Path)
    {
        const QString Properties = QStringLiteral("org.freedesktop.DBus.Properties");
        const QList<QPair<QString, QVariantList>> Calls = {
            {QStringLiteral("GetAll"), {}},
            {QStringLiteral("Get"), {AccessibleInterface}},
            {QStringLiteral("Set"), {AccessibleInterface, QStringLiteral("Name")}},
        };
        for (const auto &C : Calls) {
            QDBusMessage M = QDBusMessage::createMethodCall(Service, Path, Properties, C.first);
            M.setArguments(C.second);
            const QDBusMessage R = Bus.call(M, QDBus::Block, CallTimeoutMs);
            if (R.type() != QDBusMessage::ErrorMessage || R.errorName() != QLatin1String("org.freedesktop.DBus.Error.InvalidArgs")) {
                Failure = QStringLiteral("%1 with %2 argument(s) on %3: %4 %5")
                              .arg(C.first).arg(C.second.size()).arg(Path, R.errorName(), R.errorMessage());
                return false;
            }
        }
        return true;
    }

    bool Visit(const QString &Path, QTextStream &Out)
    {
        if (++Visited > MaxObjects) {
            Failure = QStringLiteral("more than %1 objects").arg(MaxObjects);
            return false;
        }
        const QDBusMessage Props = Call(Path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                        QStringLiteral("GetAll"), {AccessibleInterface});
        if (!Failure.isEmpty())
            return false;
        QVariantMap Map;
        if (!Props.arguments().isEmpty())
            Props.arguments().constFirst().value<QDBusArgument>() >> Map;
        const QString Name = Plain(Map.value(QStringLiteral("Name"))).toString();
        const int ChildCount = Plain(Map.value(QStringLiteral("ChildCount"))).toInt();
        const QString Description = Plain(Map.value(QStringLiteral("Description"))).toString();

        const QDBusMessage Role = Call(Path, AccessibleInterface, QStringLiteral("GetRoleName"));
        const QDBusMessage State = Call(Path, AccessibleInterface, QStringLiteral("GetState"));
        if (!Failure.isEmpty())
            return false;
        quint64 States = 0;
        {
            QList<uint> Words;
            State.arguments().constFirst().value<QDBusArgument>() >> Words;
            for (int I = 0; I < Words.size() && I < 2; ++I)
                States |= quint64(Words[I]) << (32 * I);
        }
        Out << Path << '\t' << OneLine(Role.arguments().constFirst().toString()) << '\t'
            << QString::number(States, 16) << '\t' << ChildCount << '\t' << OneLine(Name) << '\t'
            << OneLine(Description) << '\n';

        if (Path != RootPath && !(States & (quint64(1) << StateShowing)))
            return true;
        const QDBusMessage Children = Call(Path, AccessibleInterface, QStringLiteral("GetChildren"));
        if (!Failure.isEmpty())
            return false;
        QStringList Paths;
        const QDBusArgument Arg = Children.arguments().constFirst().value<QDBusArgument>();
        Arg.beginArray();
        while (!Arg.atEnd()) {
            QString ChildService;
            QDBusObjectPath ChildPath;
            Arg.beginStructure();
            Arg >> ChildService >> ChildPath;
            Arg.endStructure();
            if (ChildService == Service)
                Paths << ChildPath.path();
        }
        Arg.endArray();
        for (const QString &P : Paths)
            if (!Visit(P, Out))
                return false;
        return true;
    }
};

QString A11yBusAddress()
{
    const QString Env = qEnvironmentVariable("AT_SPI_BUS_ADDRESS");
    if (!Env.isEmpty())
        return Env;
    const QDBusMessage M = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus"),
        QStringLiteral("GetAddress"));
    const QDBusMessage R = QDBusConnection::sessionBus().call(M, QDBus::Block, CallTimeoutMs);
    return R.type() == QDBusMessage::ReplyMessage && !R.arguments().isEmpty() ? R.arguments().constFirst().toString()
                                                                               : QString();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication App(argc, argv);
    if (argc != 2) {
        Err() << "usage: rv_atspi_walk <bus name>\n";
        return 1;
    }
    const QString Address = A11yBusAddress();
    if (Address.isEmpty()) {
        Err() << "the accessibility bus cannot be found\n";
        return 1;
    }
    TWalker W{QDBusConnection::connectToBus(Address, QStringLiteral("walk")), QString::fromLocal8Bit(argv[1])};
    if (!W.Bus.isConnected()) {
        Err() << "cannot connect to the accessibility bus at " << Address << '\n';
        return 1;
    }
    QTextStream Out(stdout);
    const bool Ok = W.ProbeMalformed(RootPath) && W.Visit(RootPath, Out);
    Out.flush();
    if (!Ok) {
        Err() << "walk stopped after " << W.Visited << " objects: " << W.Failure << '\n';
        return 2;
    }
    return 0;
}
