// The guard in front of the accessibility bridge: see rvAtSpiGuard.h.
#include "rvAtSpiGuard.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QGuiApplication>
#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>

// A reference to an accessible object as AT-SPI passes it: the owner's bus
// name and the object path.
struct TRvSpiReference {
    QString Service;
    QDBusObjectPath Path;
};
Q_DECLARE_METATYPE(TRvSpiReference)

QDBusArgument &operator<<(QDBusArgument &Arg, const TRvSpiReference &Ref)
{
    Arg.beginStructure();
    Arg << Ref.Service << Ref.Path;
    Arg.endStructure();
    return Arg;
}

const QDBusArgument &operator>>(const QDBusArgument &Arg, TRvSpiReference &Ref)
{
    Arg.beginStructure();
    Arg >> Ref.Service >> Ref.Path;
    Arg.endStructure();
    return Arg;
}

namespace {

// The names the bridge uses on the accessibility bus.
const QLatin1String BridgeConnection("a11y");
const QLatin1String ObjectPath("/org/a11y/atspi/accessible");
const QLatin1String RootPath("/org/a11y/atspi/accessible/root");
const QLatin1String NullPath("/org/a11y/atspi/null");
const QLatin1String ControllerPath("/org/a11y/atspi/registry/deviceeventcontroller");
const QLatin1String PropertiesInterface("org.freedesktop.DBus.Properties");
const QLatin1String AccessibleInterface("org.a11y.atspi.Accessible");
const QLatin1String ApplicationInterface("org.a11y.atspi.Application");

// The accessible object an object path names, as the bridge maps them:
// "root" is the application, any other path ends with the object's id.
QAccessibleInterface *InterfaceAt(const QString &Path)
{
    if (Path == RootPath)
        return QAccessible::queryAccessibleInterface(QCoreApplication::instance());
    if (!Path.startsWith(ObjectPath + QLatin1Char('/')))
        return nullptr;
    bool Ok = false;
    const uint Id = Path.mid(ObjectPath.size() + 1).toUInt(&Ok);
    if (!Ok)
        return nullptr;
    QAccessibleInterface *I = QAccessible::accessibleInterface(QAccessible::Id(Id));
    return I && I->isValid() ? I : nullptr;
}

QString PathOf(QAccessibleInterface *I)
{
    if (!I || !I->isValid())
        return NullPath;
    if (I->role() == QAccessible::Application)
        return RootPath;
    return ObjectPath + QLatin1Char('/') + QString::number(uint(QAccessible::uniqueId(I)));
}

class TRvSpiGuard : public QDBusVirtualObject {
public:
    using QDBusVirtualObject::QDBusVirtualObject;

    // The bridge's own object, when it has been registered before the guard.
    mutable QPointer<QDBusVirtualObject> Bridge;

    QString introspect(const QString &Path) const override
    {
        QDBusVirtualObject *B = FindBridge();
        return B ? B->introspect(Path) : QString();
    }

    bool handleMessage(const QDBusMessage &Message, const QDBusConnection &Connection) override
    {
        if (Message.interface() == PropertiesInterface) {
            const QString Member = Message.member();
            const int Needed = Member == QLatin1String("GetAll") ? 1
                             : Member == QLatin1String("Get")    ? 2
                             : Member == QLatin1String("Set")    ? 3
                                                                 : 0;
            const QVariantList Args = Message.arguments();
            bool Sound = Needed > 0 && Args.size() >= Needed;
            for (int I = 0; Sound && I < qMin(Needed, 2); ++I)
                Sound = Args[I].metaType() == QMetaType::fromType<QString>();
            if (!Sound) {
                Connection.send(Message.createErrorReply(
                    QDBusError::InvalidArgs,
                    QStringLiteral("%1 needs %2 argument(s) starting with strings").arg(Member).arg(Needed)));
                return true;
            }
            if (Needed == 1) {
                Connection.send(GetAll(Message, Connection, Args[0].toString()));
                return true;
            }
        }
        QDBusVirtualObject *B = FindBridge();
        return B && B->handleMessage(Message, Connection);
    }

private:
    // The bridge's object: the one the guard replaced, or, when the guard
    // came first, the bridge's own child of the object it registers for its
    // device event controller.
    QDBusVirtualObject *FindBridge() const
    {
        if (!Bridge) {
            const QDBusConnection C(BridgeConnection);
            if (QObject *Owner = C.objectRegisteredAt(ControllerPath)) {
                for (auto *V : Owner->findChildren<QDBusVirtualObject *>())
                    if (V != this)
                        Bridge = V;
            }
        }
        return Bridge;
    }

    QDBusMessage GetAll(const QDBusMessage &Message, const QDBusConnection &Connection, const QString &Interface)
    {
        QAccessibleInterface *I = InterfaceAt(Message.path());
        if (!I)
            return Message.createErrorReply(QDBusError::UnknownObject,
                                            QStringLiteral("No accessible object at %1").arg(Message.path()));
        static const bool Registered = [] {
            qDBusRegisterMetaType<TRvSpiReference>();
            return true;
        }();
        Q_UNUSED(Registered);
        QVariantMap Props;
        // An empty name asks for the properties of every interface.
        if (Interface.isEmpty() || Interface == AccessibleInterface) {
            QAccessibleInterface *Parent = I->parent();
            Props.insert(QStringLiteral("Name"), I->text(QAccessible::Name));
            Props.insert(QStringLiteral("Description"), I->text(QAccessible::Description));
            Props.insert(QStringLiteral("Parent"),
                         QVariant::fromValue(TRvSpiReference{Connection.baseService(),
                                                             QDBusObjectPath(PathOf(Parent))}));
            Props.insert(QStringLiteral("ChildCount"), I->childCount());
            Props.insert(QStringLiteral("Locale"), QLocale().name());
        }
        if ((Interface.isEmpty() || Interface == ApplicationInterface) && I->role() == QAccessible::Application) {
            Props.insert(QStringLiteral("ToolkitName"), QStringLiteral("Qt"));
            Props.insert(QStringLiteral("Version"), QString::fromLatin1(qVersion()));
            Props.insert(QStringLiteral("AtspiVersion"), QStringLiteral("2.1"));
        }
        return Message.createReply(QVariant::fromValue(Props));
    }
};

TRvSpiGuard *&Guard()
{
    static TRvSpiGuard *G = nullptr;
    return G;
}

// Puts the guard on the bridge's path of the accessibility bus: before the
// bridge when it is coming up (its own registration then finds the path
// taken), or in its place when it is there already.
void TakeBridgePlace()
{
    TRvSpiGuard *G = Guard();
    if (!G)
        return;
    QDBusConnection C(BridgeConnection);
    if (!C.isConnected())
        return;
    QObject *Current = C.objectRegisteredAt(ObjectPath);
    if (Current == G)
        return;
    if (auto *Bridge = qobject_cast<QDBusVirtualObject *>(Current)) {
        G->Bridge = Bridge;
        C.unregisterObject(ObjectPath);
    } else if (Current) {
        return;   // not a bridge we know
    }
    C.registerVirtualObject(ObjectPath, G, QDBusConnection::SubPath);
}

class TRvSpiObserver : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool Active) override
    {
        if (!Active)
            return;
        // Now, ahead of the bridge's registration that follows, and once
        // more after it, for a connection that came up in between.
        TakeBridgePlace();
        if (Guard())
            QTimer::singleShot(0, Guard(), [] { TakeBridgePlace(); });
    }
};

} // namespace

QString RvAtSpiObjectPath() { return ObjectPath; }

void RvGuardAccessibilityBridge()
{
    if (Guard() || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    Guard() = new TRvSpiGuard(QCoreApplication::instance());
    QObject::connect(Guard(), &QObject::destroyed, [] { Guard() = nullptr; });
    static TRvSpiObserver Observer;
    QAccessible::installActivationObserver(&Observer);
}
