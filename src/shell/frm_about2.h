#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;
class QFrame;

// The about box: version, build and a scrolling acknowledgements panel.
class frmAbout2 : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout2(QWidget* parent = nullptr);

    QLabel* lblVersion() const { return m_lblVersion; }
    QLabel* lblBuild() const { return m_lblBuild; }
    QPushButton* cmdOK() const { return m_cmdOK; }
    QTimer* tmrScroll() const { return m_tmrScroll; }

    // Positions in twips: the top of the acknowledgements panel, its height and the bottom of
    // the heading panel above it.
    int Credits_Top() const { return m_Credits_Top; }
    int Credits_Height() const;
    int Heading_Bottom() const;

    // Twips the panel moves up on each tick.
    static constexpr int Scroll_Step = 5;

public slots:
    void Scroll_Tick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Place_Credits();

    QFrame* m_pnlHeading = nullptr;
    QLabel* m_lblVersion = nullptr;
    QLabel* m_lblBuild = nullptr;
    QLabel* m_picCredits = nullptr;
    QPushButton* m_cmdOK = nullptr;
    QTimer* m_tmrScroll = nullptr;
    int m_Credits_Top = 0;
};
