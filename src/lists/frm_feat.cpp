/*
 * Binds the controls of the settings window directly to the stored settings: a change goes through
 * Store, which writes the value and announces it. Filling a control raises the same signals as a
 * user's edit, so the routines that fill controls set m_Loading, and Store drops what arrives
 * meanwhile. Build_Controls has to run before Connect_Handlers, which walks the boxes it made, and
 * Form_Load fills them last. The number boxes store an acceptable text while it is typed; the
 * event filter judges the final text on leaving or Enter and falls back on the value kept from
 * focus-in.
 */
#include "lists/frm_feat.h"

#include "controls/control_makers.h"
#include "controls/guard.h"
#include "controls/number_edit.h"
#include "controls/twips.h"
#include "controls/up_down.h"
#include "model/list_changes.h"
#include "model/messages.h"
#include "pricing/price_correction_figures.h"
#include "pricing/price_lookup.h"
#include "settings/card_texts.h"
#include "settings/helpers.h"
#include "settings/program_locale.h"
#include "settings/settings_store.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

const QString frmFeat::Caption = QStringLiteral("Настройки");

namespace {

constexpr const char* Module = "frmFeat";
constexpr int Design_Width = 9600;
constexpr int Design_Height = 7800;

struct Card_Text
{
    const char* Key;
    // Read as UTF-8, since it holds Cyrillic, while Key is plain Latin and read as such.
    const char* Caption;
};

// The six costing-card boxes from top to bottom: the key (and the box's name) and the caption;
// their defaults are the card's own (settings/card_texts.h).
const Card_Text Card_Texts[] = {
    {"summ100bl", "Строка - '&Общая стоимость 100 блюд':"},
    {"sale1bl", "Строка '&Продажная цена 1 блюда':"},
    {"out", "Строка - 'В&ыход в готовом виде':"},
    {"ZavTit", "Строка - '&Зав. производством':"},
    {"EconTit", "Строка - '&Экономист по ценам':"},
    {"DirTit", "Строка - '&Директор':"},
};

}

// A number box: what it stores under which key and how its number is written there.
struct frmFeat::clsNumber_Box
{
    // Belongs to the widget tree, not to this struct.
    clsNumber_Edit* Box = nullptr;
    QString Key;
    QString Default;
    // Gives the text that is both stored and put back into the box, so the two agree once the box
    // is left.
    std::function<QString(double)> Format;
    // The stored text when the box got the focus: what stays when the box is refused.
    QString Kept;
};

frmFeat::frmFeat(QWidget* parent) : clsChild_Window(Caption, Module, {Design_Width, Design_Height}, parent)
{
    Store_No_Geometry();
    Build_Controls();
    Collect_Access_Keys();
    Connect_Handlers();
    Guarded(Module, "Form_Load", [this] { Form_Load(); });
    Lay_Out();
}

// The child widgets outlive m_Number_Boxes: members go after this body, the children only with the
// base class. This is the last moment when both still exist.
frmFeat::~frmFeat()
{
    // The boxes lose the focus while they are destroyed: nothing is checked then.
    for (const auto& box : m_Number_Boxes)
        box->Box->removeEventFilter(this);
}

void frmFeat::Build_Controls()
{
    // The controls stand from top to bottom in the order of their settings, each row laid out
    // to the width of its captions.
    auto* layout = new QVBoxLayout(Client());

    // Made without a parent: the layout on Client() adopts it when it is added, and the widgets in
    // the nested layouts likewise.
    m_chkBrutto = new QCheckBox(QStringLiteral("Использовать вместо сохранности массу &брутто в базе продуктов"));
    m_chkBrutto->setObjectName(QStringLiteral("chkBrutto"));
    layout->addWidget(m_chkBrutto);
    layout->addWidget(Card_Texts_Frame());
    layout->addLayout(Figures_Layout());
    layout->addLayout(Names_Layout());
    layout->addStretch(1);

    auto global = std::make_unique<clsNumber_Box>();
    global->Box = m_GlobalNac;
    global->Key = QStringLiteral("GlobalNac");
    global->Default = QStringLiteral("0");
    global->Format = [](double value) { return Price_Text(value); };
    auto koef = std::make_unique<clsNumber_Box>();
    koef->Box = m_dKoefPrice;
    koef->Key = QStringLiteral("dKoefPrice");
    koef->Default = QStringLiteral("1");
    // Stored as every reader of the settings reads a number: no digit groups.
    koef->Format = [](double value) { return Number_Text(value); };
    m_Number_Boxes.push_back(std::move(global));
    m_Number_Boxes.push_back(std::move(koef));
}

QGroupBox* frmFeat::Card_Texts_Frame()
{
    m_fraCalc = new QGroupBox(QStringLiteral("Шаблон калькуляции"));
    m_fraCalc->setObjectName(QStringLiteral("fraCalc"));
    auto* card = new QGridLayout(m_fraCalc);
    int row = 0;
    for (const Card_Text& text : Card_Texts) {
        auto* box = new QPlainTextEdit;
        box->setObjectName(QString::fromLatin1(text.Key));
        // One line high; more lines are scrolled to.
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // No side scroll bar, because it would cover the single visible line.
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Tab goes on to the next control instead of being typed into the text.
        box->setTabChangesFocus(true);
        box->setLineWrapMode(QPlainTextEdit::NoWrap);
        box->document()->setDocumentMargin(2);
        // One text line, the frame above and below, 4 for the document margin of 2 on both sides,
        // and 2 to spare. A line spacing of 16 and a frame of 1 give 16 + 2 + 4 + 2 = 24.
        box->setFixedHeight(box->fontMetrics().lineSpacing() + 2 * box->frameWidth() + 4 + 2);
        card->addWidget(Make_Label(nullptr, "lblCard", QString::fromUtf8(text.Caption), box), row, 0);
        card->addWidget(box, row, 1);
        // The position here equals the position in Card_Texts; Connect_Handlers and Form_Load use
        // one index for both.
        m_Card_Boxes << box;
        ++row;
    }
    card->setColumnStretch(1, 1);
    return m_fraCalc;
}

// The general markup with its arrows, the unit of recalculation and the scale of norm and price.
QGridLayout* frmFeat::Figures_Layout()
{
    auto* figures = new QGridLayout;
    m_GlobalNac = new clsNumber_Edit(Number_Kind::Markup, QStringLiteral("Общая наценка"));
    m_GlobalNac->setObjectName(QStringLiteral("GlobalNac"));
    m_GlobalNac->setAlignment(Qt::AlignRight);
    // A box left empty is no markup.
    m_GlobalNac->Set_Blank_Allowed(true);
    // The arrows go no lower than 0; a negative markup, which is a discount, has to be typed.
    m_udGlobalNac = new clsUp_Down;
    m_udGlobalNac->setObjectName(QStringLiteral("udGlobalNac"));
    m_udGlobalNac->Set_Buddy(m_GlobalNac);
    // Within the markups the box takes.
    m_udGlobalNac->Set_Range(0, int(Range_Of(Number_Kind::Markup).Max));
    m_udGlobalNac->setFixedSize(Twips_To_Pixels(255), m_GlobalNac->sizeHint().height());
    auto* markup = new QHBoxLayout;
    markup->setSpacing(0);
    markup->addWidget(m_GlobalNac);
    markup->addWidget(m_udGlobalNac);
    markup->addSpacing(4);
    markup->addWidget(Make_Label(nullptr, "lblPercent", QStringLiteral("%")));
    markup->addStretch(1);
    figures->addWidget(Make_Label(nullptr, "lblGlobalNac", QStringLiteral("Общая на&ценка"), m_GlobalNac), 0, 0);
    figures->addLayout(markup, 0, 1);

    m_chkReCalc = new QCheckBox(QStringLiteral("Пересчитывать стоимость"));
    m_chkReCalc->setObjectName(QStringLiteral("chkReCalc"));
    m_chkReCalc->setToolTip(QStringLiteral("Пересчитывать стоимость за 1 ед. в калькуляции из базовых единиц"));
    m_cEDI = new QComboBox;
    m_cEDI->setObjectName(QStringLiteral("cEDI"));
    m_cEDI->setEditable(false);
    m_cEDI->setMinimumContentsLength(12);
    figures->addWidget(m_chkReCalc, 1, 0);
    figures->addWidget(m_cEDI, 1, 1, Qt::AlignLeft);

    m_dKoefPrice = new clsNumber_Edit(Number_Kind::Scale, QStringLiteral("Масштаб нормы и цены"));
    m_dKoefPrice->setObjectName(QStringLiteral("dKoefPrice"));
    m_dKoefPrice->setAlignment(Qt::AlignRight);
    // Takes its limit from the unit list, which therefore has to be built and given its minimum
    // length first.
    m_dKoefPrice->setMaximumWidth(m_cEDI->sizeHint().width());
    figures->addWidget(Make_Label(nullptr, "lblKoefPrice", QStringLiteral("Масштаб нормы и цены"), m_dKoefPrice), 2, 0);
    figures->addWidget(m_dKoefPrice, 2, 1, Qt::AlignLeft);
    auto* scale = Make_Label(nullptr, "lblKoefPriceNote",
                             QStringLiteral("При массах рецептур в граммах: 1 — норма в граммах и цена за грамм, "
                                            "1000 — норма в килограммах и цена за килограмм"));
    scale->setWordWrap(true);
    figures->addWidget(scale, 3, 1);
    figures->setColumnStretch(1, 1);
    return figures;
}

QGridLayout* frmFeat::Names_Layout()
{
    auto* names = new QGridLayout;
    m_tOrgName = Make_Text(nullptr, "tOrgName");
    m_txtName_Pop = Make_Text(nullptr, "txtName_Pop");
    names->addWidget(Make_Label(nullptr, "lblOrgName", QStringLiteral("Название организации"), m_tOrgName), 0, 0);
    names->addWidget(m_tOrgName, 0, 1);
    names->addWidget(Make_Label(nullptr, "lblName_Pop", QStringLiteral("Название предприятия"), m_txtName_Pop), 1, 0);
    names->addWidget(m_txtName_Pop, 1, 1);
    names->setColumnStretch(1, 1);
    return names;
}

void frmFeat::Connect_Handlers()
{
    connect(m_chkBrutto, &QCheckBox::toggled, this, [this] { Guarded(Module, "chkBrutto_Click", [this] { chkBrutto_Click(); }); });
    connect(m_chkReCalc, &QCheckBox::toggled, this, [this] { Guarded(Module, "chkReCalc_Click", [this] { chkReCalc_Click(); }); });
    // Also fires with -1 when the list is cleared or left without a choice; cEDI_Click ignores
    // that.
    connect(m_cEDI, &QComboBox::currentIndexChanged, this,
            [this](int entry) { Guarded(Module, "cEDI_Click", [&] { cEDI_Click(entry); }); });
    for (int n = 0; n < m_Card_Boxes.size(); ++n) {
        QPlainTextEdit* box = m_Card_Boxes[n];
        const QString key = QString::fromLatin1(Card_Texts[n].Key);
        connect(box, &QPlainTextEdit::textChanged, this,
                [this, box, key] { Guarded(Module, "Change", [&] { Store(Sections::Calc, key, box->toPlainText()); }); });
    }
    connect(m_tOrgName, &QLineEdit::textChanged, this, [this](const QString& text) {
        Guarded(Module, "tOrgName_Change", [&] { Store(Sections::User, QStringLiteral("Name_Org"), text); });
    });
    connect(m_txtName_Pop, &QLineEdit::textChanged, this, [this](const QString& text) {
        Guarded(Module, "txtName_Pop_Change", [&] { Store(Sections::User, QStringLiteral("Name_Pop"), text); });
    });
    for (const auto& owned : m_Number_Boxes) {
        // The lambda may keep this raw pointer: the vector holds the boxes through unique_ptr, so
        // their addresses stay put, and none is removed while the window lives.
        clsNumber_Box* box = owned.get();
        connect(box->Box, &QLineEdit::textChanged, this,
                [this, box] { Guarded(Module, "Change", [&] { Number_Box_Changed(*box); }); });
        // Focus changes, Enter and Esc are caught in eventFilter; textChanged reports only the
        // text.
        box->Box->installEventFilter(this);
    }
    // The arrows change the number from outside the box. Moving the focus into it makes sure that
    // a later FocusOut checks the number. The selection is made here because eventFilter selects
    // only for keyboard focus reasons.
    connect(m_udGlobalNac, &clsUp_Down::Value_Changed, this, [this] {
        m_GlobalNac->setFocus(Qt::OtherFocusReason);
        m_GlobalNac->selectAll();
    });
    // Runs at each activation, so the check box and unit list pick up values stored elsewhere
    // while the window was in the background.
    connect(this, &QMdiSubWindow::aboutToActivate, this, [this] { Guarded(Module, "Form_Activate", [this] { Form_Activate(); }); });
}

// The common gate for writing: handlers without a test of their own rely on the m_Loading check
// here. The value is saved before the signal goes out, so a listener that reads the setting back
// finds the new one.
void frmFeat::Store(int section, const QString& key, const QString& value)
{
    if (m_Loading)
        return;
    Reg_Save(section, key, value);
    emit clsList_Changes::Instance().Setting_Changed(section, key);
}

void frmFeat::Form_Load()
{
    m_Loading = true;
    // Clears the flag even if a read throws. Otherwise Store would go on dropping the user's
    // changes.
    const auto done = qScopeGuard([this] { m_Loading = false; });
    // The check box is the inverse of the setting: "True", also the default, shows it unchecked,
    // and another text shows it checked. chkBrutto_Click writes with the same inversion.
    m_chkBrutto->setChecked(Reg_Get(Sections::Calc, QStringLiteral("boolProcUseInBase"), QStringLiteral("True"))
                            != QLatin1String("True"));
    for (int n = 0; n < m_Card_Boxes.size(); ++n)
        m_Card_Boxes[n]->setPlainText(Stored_Card_Text(QString::fromLatin1(Card_Texts[n].Key)));
    m_tOrgName->setText(Reg_Get(Sections::User, QStringLiteral("Name_Org")));
    m_txtName_Pop->setText(Reg_Get(Sections::User, QStringLiteral("Name_Pop")));
    m_GlobalNac->setText(Price_Text(Get_Global_Nac()));
    m_dKoefPrice->setText(Reg_Get(Sections::Calc, QStringLiteral("dKoefPrice"), QStringLiteral("1")));
}

void frmFeat::Form_Activate()
{
    {
        // The inner block ends before Show_EDI is called. The flag is a plain bool that each guard
        // sets to false, so nested use would drop it too early.
        m_Loading = true;
        const auto done = qScopeGuard([this] { m_Loading = false; });
        // Any stored text but "0" makes the costing card recalculate: the box shows what it does.
        m_chkReCalc->setChecked(Reg_Get(Sections::Calc, QStringLiteral("bReCalcPrice"), QStringLiteral("0"))
                                != QLatin1String("0"));
    }
    // chkReCalc_Click returns at once while loading, so enabling and filling the unit list has to
    // be repeated here.
    m_cEDI->setEnabled(m_chkReCalc->isChecked());
    if (m_chkReCalc->isChecked())
        Show_EDI();
}

void frmFeat::Show_EDI()
{
    QList<Unit_Row> units = Read_Unit_Rows();
    // Compared as text with each ID: a stored " 7 " is trimmed and finds unit 7, while "07" finds
    // none.
    const QString stored = Reg_Get(Sections::Calc, QStringLiteral("lCodeReCalc"), QStringLiteral("0")).trimmed();
    m_Loading = true;
    const auto done = qScopeGuard([this] { m_Loading = false; });
    // A combo box selects its first entry by itself when items are added to an empty list. Without
    // m_Loading that unit would be stored over the user's choice, and without the last line it
    // would stay selected.
    m_cEDI->clear();
    m_Units = std::move(units);
    int chosen = -1;
    for (const Unit_Row& unit : std::as_const(m_Units)) {
        m_cEDI->addItem(unit.Pref);
        if (QString::number(unit.ID) == stored)
            chosen = m_cEDI->count() - 1;
    }
    // Without the stored unit among them, no entry is chosen.
    m_cEDI->setCurrentIndex(chosen);
}

void frmFeat::chkBrutto_Click()
{
    Store(Sections::Calc, QStringLiteral("boolProcUseInBase"),
          m_chkBrutto->isChecked() ? QStringLiteral("False") : QStringLiteral("True"));
}

void frmFeat::chkReCalc_Click()
{
    // Tested here as well as in Store, because the lines below also enable and refill the unit
    // list.
    if (m_Loading)
        return;
    Store(Sections::Calc, QStringLiteral("bReCalcPrice"), m_chkReCalc->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    m_cEDI->setEnabled(m_chkReCalc->isChecked());
    if (m_chkReCalc->isChecked())
        Show_EDI();
}

void frmFeat::cEDI_Click(int entry)
{
    if (m_Loading || entry < 0)
        return;
    // Read again, because an entry number means something only while the table matches m_Units.
    // Say the list was filled with IDs 3, 5, 8 and entry 1 is chosen: if the table is unchanged, 5
    // is stored; if it now holds 3, 8, the sizes differ and nothing is stored. With equal sizes
    // only the chosen position is compared.
    const QList<Unit_Row> units = Read_Unit_Rows();
    if (units.isEmpty())
        return;
    // The list stands for the table as it was when it was filled: a unit added, removed or
    // replaced since then is told, and the list shows the table as it is now.
    if (units.size() == m_Units.size() && entry < units.size() && units[entry].ID == m_Units[entry].ID) {
        Store(Sections::Calc, QStringLiteral("lCodeReCalc"), QString::number(units[entry].ID));
        return;
    }
    // Has to come before the refill, as it quotes the table's count and the list's old count,
    // "2-3" in the case of one removed unit.
    Show_Error(QStringLiteral("База ед. измерений была модифицирована!\nПовторите действие\n%1-%2")
                   .arg(QString::number(units.size()), QString::number(m_cEDI->count())),
               QString(), QString(), 0);
    Show_EDI();
}

void frmFeat::Number_Box_Changed(const clsNumber_Box& box)
{
    // A text on its way to a number is not stored; it is checked when the box is left.
    const Number_Check check = box.Box->Check();
    // An accepted text without a value, such as an emptied general markup, counts as 0.
    if (check.Refusal.isEmpty())
        Store(Sections::Calc, box.Key, box.Format(check.Value.value_or(0)));
}

void frmFeat::Number_Box_Left(clsNumber_Box& box)
{
    const Number_Check check = box.Box->Check();
    if (check.Refusal.isEmpty()) {
        // What is shown is what is stored.
        const QString shown = box.Format(check.Value.value_or(0));
        // Stored before m_Loading is set, since Store would ignore it afterwards. The setText
        // below then raises textChanged without a second write.
        Store(Sections::Calc, box.Key, shown);
        if (shown != box.Box->text()) {
            m_Loading = true;
            const auto done = qScopeGuard([this] { m_Loading = false; });
            box.Box->setText(shown);
        }
        return;
    }
    {
        // The message takes the focus from the box. Without this flag that FocusOut would start
        // another check, and the returning FocusIn would overwrite Kept before Restore uses it.
        const QScopedValueRollback checking(m_Checking, true);
        Msg_Box(check.Refusal, Msg_Buttons::OK, Msg_Icon::Exclamation, Caption);
    }
    Restore(box);
}

void frmFeat::Restore(clsNumber_Box& box)
{
    // The setting may have moved on while the user typed: from 10, typing "12x" stores 1 and then
    // 12 before the text stops being a number. Writing Kept brings back 10. It must precede
    // m_Loading, or Store would skip it.
    Store(Sections::Calc, box.Key, box.Kept);
    // A kept text that is not a number is shown unchanged instead of being formatted.
    const std::optional<double> kept = Written_Number(box.Kept);
    m_Loading = true;
    const auto done = qScopeGuard([this] { m_Loading = false; });
    box.Box->setText(kept ? box.Format(*kept) : box.Kept);
}

bool frmFeat::eventFilter(QObject* watched, QEvent* event)
{
    for (const auto& box : m_Number_Boxes) {
        if (watched != box->Box)
            continue;
        switch (event->type()) {
        case QEvent::KeyPress: {
            // Enter takes the typed number as leaving the box does; Esc brings the stored one back.
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                Guarded(Module, "KeyPress", [&] { Number_Box_Left(*box); });
                // An accepted number becomes the value that Esc returns to from now on. After a
                // refusal, Restore has already stored the old one, so this reads the same text
                // again.
                box->Kept = Reg_Get(Sections::Calc, box->Key, box->Default);
                // The key is used up here and reaches neither the box nor the window.
                return true;
            }
            if (key == Qt::Key_Escape) {
                Guarded(Module, "KeyPress", [&] { Restore(*box); });
                return true;
            }
            break;
        }
        case QEvent::FocusIn: {
            if (m_Checking)
                break;
            // Read from the settings rather than from the box, whose text may be formatted
            // differently.
            box->Kept = Reg_Get(Sections::Calc, box->Key, box->Default);
            // Entered by the keyboard, the whole number is selected, to be typed over; a click
            // places the cursor where it points.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // The filter runs before the box handles the event itself, so the selection waits for
            // the event loop, where that handling cannot undo it. With the box as context, the
            // call is dropped if the box is destroyed first.
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
                QTimer::singleShot(0, box->Box, [edit = box->Box] { edit->selectAll(); });
            break;
        }
        // A popup, such as the box's context menu, does not count either, so a half-typed number
        // is not refused while the user is about to paste.
        case QEvent::FocusOut:
            // A box shown by the check itself takes the focus for a while: that is no leaving.
            if (!m_Checking && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
                Guarded(Module, "LostFocus", [&] { Number_Box_Left(*box); });
            break;
        default:
            break;
        }
    }
    // Apart from Enter and Esc, the box's events go on from here, so it still edits and shows its
    // focus as usual.
    return clsChild_Window::eventFilter(watched, event);
}
