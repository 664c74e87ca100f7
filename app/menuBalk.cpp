// The menu bar: its commands, its style, and the pictures of the bar and the header.

#include "mainLumaroIntern.h"

#include "uCodering.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QSvgRenderer>
#include <QTableWidget>

namespace {

// On a dark bar the dark outlines of the bar's pictures would vanish: they take the colour of
// the bar's text, and the red ones a lighter red.
QByteArray plaatjeSvg(const QString &naam, const QPalette &palet)
{
    // The picture comes from the program's built-in resources. A name that cannot be opened gives
    // an empty array rather than an error, and the caller then draws nothing on its transparent
    // pixmap.
    QFile bestand(QStringLiteral(":/images/%1.svg").arg(naam));
    QByteArray svg = bestand.open(QIODevice::ReadOnly) ? bestand.readAll() : QByteArray();
    // Lightness runs from 0 to 255 and 128 divides light from dark: the default bar colour #EFEFEF
    // has 239, so its pictures keep the colours of their file.
    if (palet.color(QPalette::Window).lightness() >= 128)
        return svg;
    // The replacements compare bytes, case included, so a picture takes part only where its file
    // writes a colour exactly as listed here: six digits, letters in upper case. A short form such
    // as "#333" stays as it is.
    const QByteArray tekst = palet.color(QPalette::WindowText).name().toUpper().toLatin1();
    for (const char *donker : { "#333333", "#555555", "#000000" })
        svg.replace(donker, tekst);
    for (const char *rood : { "#C62828", "#7F1010" })
        svg.replace(rood, "#E57373");
    return svg;
}

} // namespace

// Draws at the real number of device pixels and sets the ratio afterwards: a size of 16 by 16 at
// scale 2 gives a pixmap of 32 by 32 that still takes up 16 by 16 on the window.
QPixmap tekenPlaatje(const QString &naam, QSize grootte, qreal schaal, const QPalette &palet)
{
    QPixmap pixmap(grootte * schaal);
    // A new pixmap has undefined contents; without this fill they would show wherever the picture
    // does not paint.
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(plaatjeSvg(naam, palet));
    QPainter painter(&pixmap);
    renderer.render(&painter);
    // The painter has to let go of the pixmap before the pixmap is changed and returned.
    painter.end();
    pixmap.setDevicePixelRatio(schaal);
    return pixmap;
}

namespace {

// Each size is drawn from the vector picture itself instead of being scaled from another. The
// larger ones also serve dense screens: 16 pixels at a ratio of 2 can be taken from the 32-pixel
// picture.
QIcon maakIcoon(const QString &naam, const QPalette &palet)
{
    QIcon icoon;
    for (const int maat : { 16, 24, 32, 48 })
        icoon.addPixmap(tekenPlaatje(naam, QSize(maat, maat), 1.0, palet));
    return icoon;
}

// The menu bar's items show their picture beside their text, and a command that stands on
// the bar itself its key after the text, since no menu shows it; the styles draw only the
// picture when an item has one.
class TMenuBalkStijl : public QProxyStyle {
public:
    // Replaces the contents size that the bar passes in by picture, gap, text and key, and lets
    // the base style add its own margins. With a 16-pixel picture, a text of 40 and no key the
    // width is 16 + 4 + 40 = 60; a key of 45 adds 8 + 45 and makes it 113. drawControl lays out
    // the same parts, so a change to one method needs the same change in the other.
    QSize sizeFromContents(ContentsType type, const QStyleOption *optie, const QSize &grootte,
        const QWidget *widget) const override
    {
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(optie);
        if (type != CT_MenuBarItem || !item || item->icon.isNull())
            return QProxyStyle::sizeFromContents(type, optie, grootte, widget);
        const int icoon = pixelMetric(PM_SmallIconSize, optie, widget);
        const QSize tekst = item->fontMetrics.size(Qt::TextShowMnemonic, item->text);
        const QSize inhoud(icoon + afstand + tekst.width() + toetsBreedte(item, widget),
            qMax(icoon, tekst.height()));
        return QProxyStyle::sizeFromContents(type, optie, inhoud, widget);
    }

    // Paints in four steps: the background, the text, the picture and the key. Items without a
    // picture, and all other elements, go to the base style untouched.
    void drawControl(ControlElement element, const QStyleOption *optie, QPainter *painter,
        const QWidget *widget) const override
    {
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(optie);
        if (element != CE_MenuBarItem || !item || item->icon.isNull()) {
            QProxyStyle::drawControl(element, optie, painter, widget);
            return;
        }
        // The style itself decides whether an item is highlighted and in which colour its
        // text goes on that (Fusion highlights only an open menu, the Windows style never):
        // it draws the background over the whole item, and then the text once more, moved
        // right to make room for the picture and clipped to the text's place, so that only
        // its text is taken from that second drawing.
        const int icoon = pixelMetric(PM_SmallIconSize, optie, widget);
        const QSize tekst = item->fontMetrics.size(Qt::TextShowMnemonic, item->text);
        const QString toets = toetsVan(item, widget);
        const int toetsRuimte = toetsBreedte(item, widget);
        const QRect vak = item->rect;
        // The whole block of picture, text and key is centred in the item: a block of 60 in an
        // item 80 wide starts 10 from its left edge.
        const int x = vak.x() + (vak.width() - (icoon + afstand + tekst.width() + toetsRuimte)) / 2;

        // Works on a copy, since the option passed in is const. The picture is taken out too, or
        // the style would draw it here in its own place.
        QStyleOptionMenuItem achtergrond(*item);
        achtergrond.text.clear();
        achtergrond.icon = QIcon();
        QProxyStyle::drawControl(element, &achtergrond, painter, widget);

        QStyleOptionMenuItem metTekst(*item);
        metTekst.icon = QIcon();
        // Keeps the clip and the shift to this one drawing; the picture and the key below are
        // placed in the item's own coordinates.
        painter->save();
        // A pixel to spare on each side; the style's frame of the item lies further out.
        painter->setClipRect(
            QRect(x + icoon + afstand - 1, vak.y(), tekst.width() + 2, vak.height()),
            Qt::IntersectClip);
        // The style centres the text in the item, so the shift is the distance from there to the
        // text's place in the block. With a picture of 16 and no key that is (16 + 4) / 2 = 10 to
        // the right; with 53 for the key it is (20 - 53) / 2 = -16, so to the left. The clip is
        // set before the shift because its rectangle is given in unshifted coordinates.
        painter->translate((icoon + afstand - toetsRuimte) / 2, 0);
        QProxyStyle::drawControl(element, &metTekst, painter, widget);
        painter->restore();

        // The icon holds only normal pictures, so for a disabled item Qt derives the greyed one.
        // Passing the device's ratio gets a picture with enough pixels for a dense screen.
        const bool aan = item->state & State_Enabled;
        const QPixmap pixmap = item->icon.pixmap(QSize(icoon, icoon),
            painter->device()->devicePixelRatioF(), aan ? QIcon::Normal : QIcon::Disabled);
        painter->drawPixmap(x, vak.y() + (vak.height() - icoon) / 2, pixmap);

        if (!toets.isEmpty()) {
            // Fainter than the text, as menus set a key apart from its command.
            QColor kleur = item->palette.color(
                aan ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
            kleur.setAlphaF(kleur.alphaF() * 0.6);
            painter->save();
            painter->setPen(kleur);
            // The key's space includes the gap before it, which is therefore added to the left
            // edge and taken off the width: a space of 53 leaves 45 for the key itself.
            const QRect toetsVak(x + icoon + afstand + tekst.width() + toetsAfstand, vak.y(),
                toetsRuimte - toetsAfstand, vak.height());
            painter->drawText(toetsVak, Qt::AlignLeft | Qt::AlignVCenter, toets);
            painter->restore();
        }
    }

private:
    // Both distances are in pixels and count in the measuring as well as in the drawing.
    static constexpr int afstand = 4;
    static constexpr int toetsAfstand = 8;

    // The key of a command on the bar, found by its text: the style is told only that.
    static QString toetsVan(const QStyleOptionMenuItem *item, const QWidget *widget)
    {
        // Without a menu bar as the widget there are no actions to search, and the item is
        // measured and drawn without a key.
        const auto *balk = qobject_cast<const QMenuBar *>(widget);
        if (!balk)
            return {};
        // The texts are compared whole, the "&" included. Two commands on the bar with the same
        // text would both show the key of the first. Menus are passed over, as they are opened
        // rather than run.
        for (const QAction *actie : balk->actions())
            if (!actie->menu() && actie->text() == item->text)
                return actie->shortcut().toString(QKeySequence::NativeText);
        return {};
    }

    static int toetsBreedte(const QStyleOptionMenuItem *item, const QWidget *widget)
    {
        // Zero without a key, gap included, so the sums that use this need no separate case.
        const QString toets = toetsVan(item, widget);
        return toets.isEmpty() ? 0 : toetsAfstand + item->fontMetrics.horizontalAdvance(toets);
    }
};

// The bar's pictures, and the status pictures of the grid.
constexpr const char *balkPlaatjes[] = { "door-exit", "file-sketch-with-text-lines",
    "open-folder-outline", "ic_import_export_black_48dp", "stop-sign" };
constexpr const char *statusPlaatjes[]
    = { "status-ok", "status-error", "status-skipped", "status-not-found", "status-no-cues" };

} // namespace

// Needs the central widget to be set already, as it becomes the bar's parent. The pictures come
// first, then the actions and menus that use them, then the order on the bar and the connections.
void TformLumaro::maakMenu()
{
    // Has to precede the making of the items: looking up a name that is not in the list yields an
    // empty icon without any error, and the item would then lose its picture.
    for (const char *naam : statusPlaatjes)
        ImageLijst.insert(QLatin1String(naam), maakIcoon(QLatin1String(naam), palette()));
    for (const char *naam : balkPlaatjes)
        ImageLijst.insert(QLatin1String(naam), maakIcoon(QLatin1String(naam), palette()));

    mbFromTo = new QMenuBar(centralWidget());
    mbFromTo->setObjectName(QStringLiteral("mbFromTo"));
    // Keeps the bar inside the window on platforms that would move it to the system's own menu
    // bar, where the style below would not draw it.
    mbFromTo->setNativeMenuBar(false);
    mbFromTo->setFixedHeight(24);
    auto *stijl = new TMenuBalkStijl;
    // setStyle does not take ownership, so the bar is made the parent and deletes the style with
    // itself.
    stijl->setParent(mbFromTo);
    mbFromTo->setStyle(stijl);

    // The letter after "&" opens or chooses an item with Alt; the keys are the platform's
    // own where Qt knows one (Open, Quit, Help).
    auto maakItem = [this](const char *naam, const QString &tekst, const char *plaatje,
                        const QKeySequence &toets) {
        // The window owns the action, whichever menu or bar shows it. An item without a picture is
        // left to the base style by TMenuBalkStijl.
        auto *actie = new QAction(tekst, this);
        actie->setObjectName(QLatin1String(naam));
        if (plaatje)
            actie->setIcon(ImageLijst.value(QLatin1String(plaatje)));
        actie->setShortcut(toets);
        return actie;
    };
    const auto standaard = [](QKeySequence::StandardKey toets, const QKeySequence &anders) {
        // A standard key can be empty on a platform: Windows has none for Quit, so Exit gets
        // Ctrl+Q there.
        const QKeySequence eigen(toets);
        return eigen.isEmpty() ? anders : eigen;
    };
    // Keys must stay unique within the window: when two enabled actions share one, Qt reports it
    // as ambiguous and runs neither.
    miExit = maakItem("miExit", tr("E&xit"), "door-exit",
        standaard(QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q)));
    miClear = maakItem(
        "miClear", tr("&Clear"), "file-sketch-with-text-lines", QKeySequence(Qt::CTRL | Qt::Key_L));
    miOpen = new QMenu(tr("&Open"), mbFromTo);
    miOpen->setObjectName(QStringLiteral("miOpen"));
    miOpen->setIcon(ImageLijst.value(QStringLiteral("open-folder-outline")));
    miSRTfiles = maakItem("miSRTfiles", tr("&SRT (files)"), nullptr,
        standaard(QKeySequence::Open, QKeySequence(Qt::CTRL | Qt::Key_O)));
    miSRTdir = maakItem("miSRTdir", tr("SRT (&dir)"), nullptr, QKeySequence(Qt::CTRL | Qt::Key_D));
    miVTTfiles = maakItem(
        "miVTTfiles", tr("&VTT (files)"), nullptr, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    miVTTdir = maakItem(
        "miVTTdir", tr("VTT (d&ir)"), nullptr, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    miOpen->addActions({ miSRTfiles, miSRTdir, miVTTfiles, miVTTdir });
    miConvert = maakItem("miConvert", tr("Con&vert"), "ic_import_export_black_48dp",
        QKeySequence(Qt::CTRL | Qt::Key_R));
    miStop = maakItem("miStop", tr("&Stop"), "stop-sign", QKeySequence(Qt::Key_Escape));
    // Nothing runs yet at the start, and a disabled action does not respond to its key, here
    // Escape.
    miStop->setEnabled(false);
    miSettings = new QMenu(tr("Se&ttings"), mbFromTo);
    miSettings->setObjectName(QStringLiteral("miSettings"));
    miNaastInvoer = maakItem("miNaastInvoer", tr("Outputs &beside their inputs"), nullptr,
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B));
    miUitvoerMap = maakItem("miUitvoerMap", tr("Outputs into a &folder\u2026"), nullptr,
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    // An action group is exclusive by default: checking one of the two places for the outputs
    // unchecks the other. Neither is checked here.
    auto *waar = new QActionGroup(miSettings);
    for (QAction *keuze : { miNaastInvoer, miUitvoerMap }) {
        keuze->setCheckable(true);
        waar->addAction(keuze);
    }
    miBehouden = maakItem("miBehouden", tr("&Keep existing outputs"), nullptr,
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    miBom = maakItem("miBom", tr("Byte-order &mark at the start"), nullptr,
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
    miSlaCuesOver = maakItem("miSlaCuesOver", tr("&Leave out cues whose time cannot be read"),
        nullptr, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    // Qt changes the check mark before it reports the click, so a handler already finds the new
    // state.
    miBehouden->setCheckable(true);
    miBom->setCheckable(true);
    miSlaCuesOver->setCheckable(true);
    miSettings->addActions({ miNaastInvoer, miUitvoerMap });
    miSettings->addSeparator();
    miSettings->addActions({ miBehouden, miBom });
    miSettings->addSeparator();
    miCodering = miSettings->addMenu(tr("&Encoding of the inputs"));
    miCodering->setObjectName(QStringLiteral("miCodering"));
    coderingen = new QActionGroup(miCodering);
    // The choice travels with the item as its data, an empty one meaning Detect, whose object name
    // then ends in "auto". The group lets one encoding be checked at a time; the item is returned
    // so that a key can be added to it.
    auto voegCoderingToe = [this](const QString &tekst, const QString &keuze) {
        QAction *item = miCodering->addAction(tekst);
        item->setObjectName(
            QStringLiteral("miCodering-") + (keuze.isEmpty() ? QStringLiteral("auto") : keuze));
        item->setCheckable(true);
        item->setData(keuze);
        coderingen->addAction(item);
        return item;
    };
    voegCoderingToe(tr("&Detect"), QString())
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    // The length is passed along, so the name need not end in a null character.
    voegCoderingToe(tr("&UTF-8 (and files with a Unicode mark)"),
        QString::fromLatin1(lumaro::coderingUtf8.data(), qsizetype(lumaro::coderingUtf8.size())))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_U));
    miCodering->addSeparator();
    // The texts are looked up at run time from a variable, so the translation tools cannot find
    // them at this call; a text without a translation appears as the table has it.
    for (const TCoderingKeuze &gewoon : gewoneCoderingen)
        voegCoderingToe(tr(gewoon.tekst), QLatin1String(gewoon.naam));
    // Runs after the last item is added, so it reaches all 20: Detect, UTF-8 and the 18 of the
    // table. The signal is triggered and not toggled, so checking an item from code does not run
    // the command; choosing the item that is already checked does run it again.
    for (QAction *item : coderingen->actions())
        connect(
            item, &QAction::triggered, this, [this] { voerUit([this] { miCoderingClick(); }); });
    miMooi = miSettings->addMenu(tr("T&idying"));
    miMooi->setObjectName(QStringLiteral("miMooi"));
    miAnnotaties = maakItem("miAnnotaties", tr("Remove [&annotations]"), nullptr,
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    miRegels = maakItem("miRegels", tr("&Split long cues and break long lines"), nullptr,
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
    miTijden = maakItem("miTijden", tr("Repair overlapping &times"), nullptr,
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
    // No group here: the three choices are independent, and share one handler.
    for (QAction *keuze : { miAnnotaties, miRegels, miTijden }) {
        keuze->setCheckable(true);
        miMooi->addAction(keuze);
        verbind(keuze, &TformLumaro::miMooiClick);
    }
    miSettings->addAction(miSlaCuesOver);

    miHelp = new QMenu(tr("&Help"), mbFromTo);
    miHelp->setObjectName(QStringLiteral("miHelp"));
    miAbout = maakItem("miAbout", tr("&About Lumaro"), nullptr,
        standaard(QKeySequence::HelpContents, QKeySequence(Qt::Key_F1)));
    miOverzicht = maakItem("miOverzicht", tr("Show the last &summary"), nullptr,
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Y));
    // There is no summary to show before a batch has left one.
    miOverzicht->setEnabled(false);
    miHelp->addAction(miOverzicht);
    miHelp->addAction(miAbout);

    // The order of these calls is the order on the bar, from left to right. The four plain
    // commands show their key there; the three menus do not.
    mbFromTo->addAction(miExit);
    mbFromTo->addAction(miClear);
    mbFromTo->addMenu(miOpen);
    mbFromTo->addAction(miConvert);
    mbFromTo->addAction(miStop);
    mbFromTo->addMenu(miSettings);
    mbFromTo->addMenu(miHelp);

    // The items for encoding and tidying are absent here because they were connected where they
    // were made.
    verbind(miExit, &TformLumaro::miExitClick);
    verbind(miClear, &TformLumaro::miClearClick);
    verbind(miSRTfiles, &TformLumaro::miSRTfilesClick);
    verbind(miSRTdir, &TformLumaro::miOpenSRTdirClick);
    verbind(miVTTfiles, &TformLumaro::miVTTfilesClick);
    verbind(miVTTdir, &TformLumaro::miOpenVTTdirClick);
    verbind(miConvert, &TformLumaro::miConvertClick);
    verbind(miStop, &TformLumaro::miStopClick);
    verbind(miNaastInvoer, &TformLumaro::miNaastInvoerClick);
    verbind(miUitvoerMap, &TformLumaro::miUitvoerMapClick);
    verbind(miBehouden, &TformLumaro::miBehoudenClick);
    verbind(miBom, &TformLumaro::miBomClick);
    verbind(miSlaCuesOver, &TformLumaro::miSlaCuesOverClick);
    verbind(miAbout, &TformLumaro::miAboutClick);
    verbind(miOverzicht, &TformLumaro::miOverzichtClick);
}

void TformLumaro::zetKleuren()
{
    // Inserting replaces the picture under the same name, but the actions hold icons of their own,
    // so each has to be given the new one as well.
    for (const char *naam : balkPlaatjes)
        ImageLijst.insert(QLatin1String(naam), maakIcoon(QLatin1String(naam), palette()));
    miExit->setIcon(ImageLijst.value(QStringLiteral("door-exit")));
    miClear->setIcon(ImageLijst.value(QStringLiteral("file-sketch-with-text-lines")));
    miOpen->setIcon(ImageLijst.value(QStringLiteral("open-folder-outline")));
    miConvert->setIcon(ImageLijst.value(QStringLiteral("ic_import_export_black_48dp")));
    miStop->setIcon(ImageLijst.value(QStringLiteral("stop-sign")));
    for (int rij = 0; rij < sgFiles->rowCount(); ++rij)
        if (QTableWidgetItem *cel = sgFiles->item(rij, scStatus)) {
            // The status is kept in the cell as a number beside its text, so the colour does not
            // depend on the language. A cell without that number reads as 0, which is leeg, and is
            // left alone.
            const auto status = static_cast<TRijStatus>(cel->data(Qt::UserRole + 1).toInt());
            if (status != TRijStatus::leeg)
                cel->setForeground(statusKleur(status, sgFiles->palette()));
        }
}

void TformLumaro::changeEvent(QEvent *event)
{
    // Palette changes can arrive while the window is still being built; miExit is null until
    // maakMenu has made it, and there is nothing to recolour before that.
    if (event->type() == QEvent::PaletteChange && miExit)
        zetKleuren();
    // The base class gets the event in either case, as it has its own response to such changes.
    QMainWindow::changeEvent(event);
}
