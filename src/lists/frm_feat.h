#pragma once

#include "controls/child_window.h"
#include "lists/settings_window_store.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class clsNumber_Edit;
class clsUp_Down;

// The settings window "Настройки": the texts of the costing card, the global markup, the
// recalculation of unit prices with its unit, the scale of the card's norm and price columns,
// the way processing losses are entered and the organisation and enterprise names. Every value
// is stored the moment it changes; nothing is stored while the window fills its controls
// (Loading). The two number boxes, "Общая наценка" (a markup, a discount when negative) and
// "Масштаб нормы и цены" (a scale), take a number by the number rules of their kind: a text
// that is none, or out of the kind's range, is refused with a box naming the field when the box
// is left or Enter is pressed, and the value stored before stays; Esc brings it back. The
// window keeps no geometry of its own.
class frmFeat : public clsChild_Window
{
    Q_OBJECT
public:
    explicit frmFeat(QWidget* parent = nullptr);
    ~frmFeat() override;

    static const QString Caption;

    // The six costing-card boxes, in order: summ100bl, sale1bl, out, ZavTit, EconTit, DirTit.
    QPlainTextEdit* Card_Box(int n) const { return m_Card_Boxes[n]; }

    bool Loading() const { return m_Loading; }

    // Fills the controls from the settings.
    void Form_Load();
    // What the window does when it becomes active: the recalculation check box and the unit
    // list follow the stored "bReCalcPrice".
    void Form_Activate();
    // Fills the unit list with the stored "lCodeReCalc" selected.
    void Show_EDI();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct clsNumber_Box;

    void Build_Controls();
    QGroupBox* Card_Texts_Frame();
    QGridLayout* Figures_Layout();
    QGridLayout* Names_Layout();
    void Connect_Handlers();
    void Store(int section, const QString& key, const QString& value);
    void chkBrutto_Click();
    void chkReCalc_Click();
    void cEDI_Click(int entry);
    void Number_Box_Changed(const clsNumber_Box& box);
    void Number_Box_Left(clsNumber_Box& box);
    // Brings back, stored and shown, the value the box had when it got the focus.
    void Restore(clsNumber_Box& box);

    QCheckBox* m_chkBrutto = nullptr;
    QGroupBox* m_fraCalc = nullptr;
    QList<QPlainTextEdit*> m_Card_Boxes;
    clsNumber_Edit* m_GlobalNac = nullptr;
    clsUp_Down* m_udGlobalNac = nullptr;
    QCheckBox* m_chkReCalc = nullptr;
    QComboBox* m_cEDI = nullptr;
    clsNumber_Edit* m_dKoefPrice = nullptr;
    QLineEdit* m_tOrgName = nullptr;
    QLineEdit* m_txtName_Pop = nullptr;

    bool m_Loading = false;
    // Set while a number box's refusal is shown.
    bool m_Checking = false;
    QList<Unit_Row> m_Units;
    std::vector<std::unique_ptr<clsNumber_Box>> m_Number_Boxes;
};
