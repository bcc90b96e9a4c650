// Program start.
#include "rvApplication.h"

#include "rvAtSpiGuard.h"
#include "rvErrors.h"
#include "rvFrmMain.h"
#include "rvVersion.h"

#include <QFile>
#include <QFont>
#include <QIcon>
#include <memory>

TRvApplication::TRvApplication(int &Argc, char **Argv) : QApplication(Argc, Argv) {}

bool TRvApplication::notify(QObject *Receiver, QEvent *Event)
{
    try {
        return QApplication::notify(Receiver, Event);
    } catch (...) {
        RvShowCurrentException();
        return false;
    }
}

void RvPrepareApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Repvane Lite"));
    QCoreApplication::setApplicationVersion(
        QStringLiteral("%1.%2.%3").arg(AppVersionMajor).arg(AppVersionMinor).arg(AppVersionRelease));
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    // Arial is drawn with its metric twin where the machine has no Arial.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    // The window icon at 48 pixels (its @2x variant at a ratio of 2); the
    // large picture is installed for the desktop entry. Decoding it here
    // would only slow the start.
    const QPixmap Icon = RvPicture(QStringLiteral(":/ui/appicon48.png"));
    if (!Icon.isNull())
        QApplication::setWindowIcon(QIcon(Icon));
    QGuiApplication::setDesktopFileName(QStringLiteral("repvane-lite"));
    RvGuardAccessibilityBridge();
}

QString RvArchiveProblem(const QString &Path)
{
    QFile F(Path);
    if (!F.open(QIODevice::ReadOnly))
        return F.errorString();
    try {
        TZLibReadArchive Archive(&F);
    } catch (const ERvError &E) {
        return E.Message();
    } catch (const std::exception &E) {
        return QString::fromUtf8(E.what());
    }
    return {};
}

namespace {
void ReportStartFailure(const QString &Path, const QString &Reason)
{
    TMsgDlgRequest R;
    R.Caption = QCoreApplication::applicationName();
    R.Type = TMsgDlgType::Error;
    R.Buttons = mbOK;
    R.Text = QStringLiteral("Repvane Lite cannot start: the data file \"%1\" cannot be used.").arg(Path);
    if (!Reason.isEmpty())
        R.Text += QStringLiteral("\r\n") + Reason;
    RvMessageDlg(R);
}
} // namespace

int RunApplication(const TRvRunHooks &Hooks)
{
    RvPrepareApplication();
    const QString Folder = RvProgramFolder();

    TDmMain Dm;
    std::unique_ptr<TFrmMain> Frm;
    try {
        Frm = std::make_unique<TFrmMain>(&Dm);
    } catch (const std::exception &E) {
        // Which archive failed: the first one that does not open cleanly, in
        // the order the window opens them.
        QString Reason = dynamic_cast<const ERvError *>(&E) ? static_cast<const ERvError &>(E).Message()
                                                            : QString::fromUtf8(E.what());
        QString Path;
        for (const char *Name : {"txt.dat", "pic.dat"}) {
            const QString P = Folder + QLatin1String(Name);
            const QString Problem = RvArchiveProblem(P);
            if (!Problem.isEmpty()) {
                Path = P;
                Reason = Problem;
                break;
            }
        }
        if (Path.isEmpty()) {
            // Not an archive problem: the standard message.
            RvShowException(Reason);
            return 1;
        }
        ReportStartFailure(Path, Reason);
        return 1;
    }
    // The catalogue archive is read later by the loading tick; a missing or
    // damaged one (any entry: it is small) is reported now, before any
    // window is shown. What the check unpacks, the loading then uses.
    const QString Dic = Folder + QStringLiteral("dic.dat");
    const QString Problem = Dm.CheckDicFile(Dic);
    if (!Problem.isEmpty()) {
        Frm.reset();
        ReportStartFailure(Dic, Problem);
        return 1;
    }

    if (Hooks.OnLoaded) {
        TFrmMain *F = Frm.get();
        Frm->OnLoaded = [F, Hook = Hooks.OnLoaded] { Hook(*F); };
    }
    if (Hooks.OnCreated)
        Hooks.OnCreated(*Frm);
    Frm->show();
    const int Code = QApplication::exec();
    Frm.reset();   // the window goes before the data module
    return Code;
}
