#pragma once

#include <QDialog>
#include <QElapsedTimer>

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

    // The panel moves up Scroll_Step twips every Scroll_Interval milliseconds of wall time.
    static constexpr int Scroll_Step = 5;
    static constexpr int Scroll_Interval = 15;

public slots:
    // One step up, starting again below the heading once the panel has passed it.
    void Scroll_Tick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The steps due since the box was shown: a late timer is made up for, so the speed does
    // not depend on how busy the program is.
    void Scroll_Due();
    void Place_Credits();

    QFrame* m_pnlHeading = nullptr;
    QLabel* m_lblVersion = nullptr;
    QLabel* m_lblBuild = nullptr;
    QLabel* m_picCredits = nullptr;
    QPushButton* m_cmdOK = nullptr;
    QTimer* m_tmrScroll = nullptr;
    int m_Credits_Top = 0;
    QElapsedTimer m_Scroll_Clock;
    qint64 m_Steps_Done = 0;
};
