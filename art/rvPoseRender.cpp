#include "rvPoseScene.h"

#include <QPainter>

#include <algorithm>

// Painting a built scene: fitted to the picture, the ghost laid down faintly
// under the solid figure.

using namespace RvPose;

QImage RvDrawMovement(const TRvPoseLibrary &Poses, const TRvFigure &, const TRvMovement &Movement, int Scale,
                      TRvMovementReport *Report)
{
    const int Side = 200 * Scale;
    QImage Img(Side, Side, QImage::Format_ARGB32_Premultiplied);
    Img.fill(Qt::white);
    TDrawer D(Poses, Movement);
    if (!Poses.Patterns.contains(Movement.Pose.value(QStringLiteral("pattern")).toString()))
        return Img.convertToFormat(QImage::Format_RGB32);
    D.Build();

    // Fit the whole drawing (both figures, the apparatus, the load and the
    // arrow) into the frame with a constant margin. A compact drawing (a
    // kneeling or lying figure, seen close) is not blown up beyond MaxZoom
    // pixels per design unit, so that its figure stays near the size of the
    // others; it is then centred in the frame.
    const QRectF B = D.Scene.Bounds;
    const double Margin = 7, MaxZoom = 0.75;
    const double Fit = qMin((200 - 2 * Margin) / qMax(1.0, B.width()), (200 - 2 * Margin) / qMax(1.0, B.height()));
    const double K = qMin(Fit, MaxZoom) * Scale;
    QTransform T;
    T.translate(Side / 2.0, Side / 2.0);
    T.scale(K, K);
    T.translate(-B.center().x(), -B.center().y());

    std::stable_sort(D.Scene.Items.begin(), D.Scene.Items.end(),
                     [](const TItem &A, const TItem &B) { return A.Layer < B.Layer; });
    auto Paint = [&](QPainter &P, const TItem &I) {
        P.setTransform(T);
        switch (I.Kind) {
        case TItem::Fill:
        case TItem::Arrowhead:
            P.setBrush(I.Brush);
            P.setPen(I.Width > 0 && I.PenColor.alpha() > 0 ? Pen(I.PenColor, I.Width * Scale) : QPen(Qt::NoPen));
            P.drawPath(I.Path);
            break;
        case TItem::Stroke:
            P.setBrush(Qt::NoBrush);
            P.setPen(Pen(I.PenColor, I.Width * Scale));
            P.drawPath(I.Path);
            break;
        case TItem::Dashed: {
            P.setBrush(Qt::NoBrush);
            P.setPen(Pen(Qt::white, (I.Width + 1.6) * Scale));
            P.drawPath(I.Path);
            QPen Dash = Pen(I.PenColor, I.Width * Scale);
            Dash.setCapStyle(Qt::FlatCap);
            Dash.setDashPattern({3.0, 2.2});
            P.setPen(Dash);
            P.drawPath(I.Path);
            // The head, a fixed size in pixels, along the last stretch.
            const QPainterPath Dev = T.map(I.Path);
            const QPointF Tip = Dev.pointAtPercent(1.0);
            QPointF D = Tip - Dev.pointAtPercent(qMax(0.0, 1.0 - 6.0 * Scale / qMax(1.0, Dev.length())));
            const double DL = std::hypot(D.x(), D.y());
            D = DL > 1e-6 ? D / DL : QPointF(1, 0);
            const QPointF N(-D.y(), D.x());
            QPainterPath Head;
            Head.moveTo(Tip + D * (2.5 * Scale));
            Head.lineTo(Tip - D * (7.0 * Scale) + N * (4.2 * Scale));
            Head.lineTo(Tip - D * (7.0 * Scale) - N * (4.2 * Scale));
            Head.closeSubpath();
            P.resetTransform();
            P.setPen(Pen(Qt::white, 0.9 * Scale));
            P.setBrush(I.PenColor);
            P.drawPath(Head);
            break;
        }
        }
    };
    // The ghost on a layer of its own, laid down faintly first.
    QImage Ghost(Img.size(), QImage::Format_ARGB32_Premultiplied);
    Ghost.fill(Qt::transparent);
    {
        QPainter G(&Ghost);
        G.setRenderHint(QPainter::Antialiasing);
        for (const TItem &I : std::as_const(D.Scene.Items))
            if (I.Ghost)
                Paint(G, I);
    }
    QPainter P(&Img);
    P.setRenderHint(QPainter::Antialiasing);
    bool GhostDone = false;
    for (const TItem &I : std::as_const(D.Scene.Items)) {
        if (!GhostDone && I.Layer >= LBack) {
            P.resetTransform();
            P.setOpacity(0.38);
            P.drawImage(0, 0, Ghost);
            P.setOpacity(1.0);
            GhostDone = true;
        }
        if (!I.Ghost)
            Paint(P, I);
    }
    P.end();
    if (Report) {
        Report->Poses = D.Figures;
        Report->Back = D.BackSide;
        Report->View = D.ViewName;
        Report->Props = D.Drawn;
        Report->Faults = D.Faults();
        Report->Strong = QList<int>(D.StrongDrawn.begin(), D.StrongDrawn.end());
        Report->Light = QList<int>(D.LightDrawn.begin(), D.LightDrawn.end());
        std::sort(Report->Strong.begin(), Report->Strong.end());
        std::sort(Report->Light.begin(), Report->Light.end());
        const QRectF C = T.mapRect(B);
        Report->Content = QRectF(C.topLeft() / Scale, C.size() / Scale);
        Report->Zoom = K / Scale;
        for (const TItem &I : std::as_const(D.Scene.Items))
            if (I.Kind == TItem::Dashed)
                for (int E = 0; E < I.Path.elementCount(); ++E)
                    Report->Arrow << T.map(QPointF(I.Path.elementAt(E))) / Scale;
    }
    return Img.convertToFormat(QImage::Format_RGB32);
}
