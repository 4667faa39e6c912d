// The product window's layout: the design places of its controls in twips and the rules that
// size the fields and the grids to the window.

#include "products/frm_prod_new.h"

#include "controls/twips.h"
#include "products/nutrients_part.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

int frmProdNew::Nutrients_Height() const { return Pixels_To_Twips(m_Nutrients->Panel()->sizeHint().height()); }

void frmProdNew::Place_Controls()
{
    Place(m_cmdSpis, 120, 120, 360, 375);
    Place(m_cmdFirst, 480, 120, 360, 375);
    Place(m_cmdBack, 840, 120, 360, 375);
    Place(m_cmdForw, 1200, 120, 360, 375);
    Place(m_cmdEnd, 1560, 120, 360, 375);
    Place(m_cmdAdd, 2040, 120, 360, 375);
    Place(m_cmdDel, 2400, 120, 360, 375);
    Place(m_cmdUpdate, 2880, 120, 360, 375);
    Place(m_lblFN, 120, 600);
    Place(m_txtFN, 120, 840, 2415, 285);
    Place(m_lblSN, 2640, 600);
    Place(m_txtSN, 2640, 840, 2415, 285);
    Place(m_chkSez, 3600, 1200);
    Place(m_lblPrice, 120, 1200);
    Place(m_lblNoPrice, 720, 1200);
    Place(m_Price->Grid(), 120, 1440, 3375, 1080);
    Place(m_lblMeh, 3600, 1560);
    Place(m_Meh->Grid(), 3600, 1800, 1695, 2055);
    Place(m_lblNac, 120, 2520);
    Place(m_Nac->Grid(), 120, 2760, 3375, 1080);
    Place(m_Nutrients->Panel(), 120, 3900, 3375, Nutrients_Height());
    for (QWidget* w : {static_cast<QWidget*>(m_lblFN), static_cast<QWidget*>(m_lblSN), static_cast<QWidget*>(m_chkSez),
                       static_cast<QWidget*>(m_lblPrice), static_cast<QWidget*>(m_lblMeh), static_cast<QWidget*>(m_lblNac)})
        w->adjustSize();
    m_lblNoPrice->adjustSize();

    QWidget* order[] = {m_cmdSpis, m_cmdFirst,      m_cmdBack,     m_cmdForw,    m_cmdEnd,
                        m_cmdAdd,  m_cmdDel,        m_cmdUpdate,   m_txtFN,      m_txtSN,
                        m_chkSez,  m_Price->Grid(), m_Meh->Grid(), m_Nac->Grid(),
                        m_Nutrients->Field(0), m_Nutrients->Field(1), m_Nutrients->Field(2), m_Nutrients->Field(3)};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

QSize frmProdNew::Smallest_Size() const
{
    const int frame = Normal_Frame().width();
    // A pixel more on each rule, for the rounding of the twips the rules work out.
    constexpr int Rounding = 15;
    const auto hint = [](const QWidget* w) { return Pixels_To_Twips(w->sizeHint().width()) + Rounding; };
    // Across, each rule of Form_Resize solved for the caption it has to show whole: the full
    // name's caption over its field and the next field's gap, the short name's caption from
    // the middle of the window to its edge, the note without prices beside the grid's caption
    // as far as the grid reaches, the seasonal flag and the processing caption over the
    // processing grid's third of the window.
    int width = L(m_cmdUpdate) + W(m_cmdUpdate) + 120 + frame;
    width = std::max(width, 2 * (hint(m_lblFN) - 60) + 480);
    width = std::max(width, 2 * (hint(m_lblSN) + frame));
    const int note = Pixels_To_Twips(m_lblNoPrice->fontMetrics().horizontalAdvance(m_lblNoPrice->toolTip())) + Rounding;
    width = std::max(width, (W(m_lblPrice) + 120 + note + Rounding) * 3 / 2 + 360);
    width = std::max(width, 3 * (std::max(hint(m_chkSez), hint(m_lblMeh)) + frame));
    // Down: the price and the markup grids share what the window has below the names; each
    // shows its heading and two rows above a scroll bar.
    const int grid = Pixels_To_Twips(m_Price->Grid()->horizontalHeader()->sizeHint().height()
                                     + 2 * m_Price->Grid()->verticalHeader()->defaultSectionSize()
                                     + m_Price->Grid()->horizontalScrollBar()->sizeHint().height() + 2 * m_Price->Grid()->frameWidth());
    const int height = 2 * (grid + Rounding) + T(m_Price->Grid()) + 790 + Nutrients_Height() + 60;
    width = std::max(width, Pixels_To_Twips(m_Nutrients->Panel()->minimumSizeHint().width()) * 3 / 2 + 360 + Rounding);
    return {width, height};
}

void frmProdNew::Form_Resize()
{
    const int w = Window_Width();
    const int h = Window_Height();
    Set_Width(m_txtFN, (w - 480) / 2);
    Set_Width(m_txtSN, (w - 480) / 2);
    Set_Left(m_txtSN, L(m_txtFN) + W(m_txtFN) + 120);
    Set_Left(m_lblSN, L(m_txtSN));
    // A caption longer than its field is cut at the next field rather than run into its caption.
    Set_Width(m_lblFN, std::min(Pixels_To_Twips(m_lblFN->sizeHint().width()), W(m_txtFN) + 60));

    Set_Width(m_Price->Grid(), (w - 360) / 3 * 2);
    Set_Height(m_Price->Grid(), (h - T(m_Price->Grid()) - 790 - Nutrients_Height() - 60) / 2);

    Set_Left(m_Meh->Grid(), L(m_Price->Grid()) + W(m_Price->Grid()) + 120);
    Set_Height(m_Meh->Grid(), h - T(m_Price->Grid()) - 900);
    Set_Width(m_Meh->Grid(), (w - 580) / 3);
    Set_Left(m_lblMeh, L(m_Meh->Grid()));
    Set_Left(m_chkSez, L(m_Meh->Grid()));

    Set_Left(m_lblNac, L(m_Price->Grid()));
    Set_Top(m_lblNac, T(m_Price->Grid()) + H(m_Price->Grid()));
    Set_Left(m_Nac->Grid(), L(m_lblNac));
    Set_Top(m_Nac->Grid(), T(m_lblNac) + H(m_lblNac));
    Set_Width(m_Nac->Grid(), W(m_Price->Grid()));
    Set_Height(m_Nac->Grid(), H(m_Price->Grid()));
    // The nutrients below the markup rules, as wide as the grids.
    Set_Left(m_Nutrients->Panel(), L(m_Nac->Grid()));
    Set_Top(m_Nutrients->Panel(), T(m_Nac->Grid()) + H(m_Nac->Grid()) + 60);
    Set_Width(m_Nutrients->Panel(), W(m_Nac->Grid()));

    // The note without prices sits beside the grid's label, as far as the grid reaches.
    Set_Left(m_lblNoPrice, L(m_lblPrice) + W(m_lblPrice) + 120);
    Set_Top(m_lblNoPrice, T(m_lblPrice));
    Set_Width(m_lblNoPrice, L(m_Price->Grid()) + W(m_Price->Grid()) - L(m_lblNoPrice));
    // The whole note is the label's tooltip.
    m_lblNoPrice->setText(
        m_lblNoPrice->fontMetrics().elidedText(m_lblNoPrice->toolTip(), Qt::ElideRight, m_lblNoPrice->width()));
}
