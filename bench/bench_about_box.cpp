// The about box's credits watched on the screen for a second of wall time, three times, with the
// program busy for a quarter of a second in the middle of each: the distance they travel between
// the box's own wakes over the time between those wakes, against the speed the box is made for
// (Scroll_Step twips every Scroll_Interval milliseconds), and how often the box wakes.
//
// Targets: the median speed within 0.85 and 1.1 times the set speed, the median wake rate at
// most 1.2 times one wake an interval.

#include "shell/frm_about2.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr double Twips_Per_Second = 1000.0 * frmAbout2::Scroll_Step / frmAbout2::Scroll_Interval;
constexpr double Wakes_Per_Second = 1000.0 / frmAbout2::Scroll_Interval;

struct clsWatch
{
    double Speed = 0;
    double Wake_Rate = 0;
};

// One watch of a freshly shown box; a speed of 0 when the box did not wake for a second.
clsWatch Watch()
{
    frmAbout2 about;
    about.show();
    QElapsedTimer clock;
    clock.start();
    // The distance travelled between the box's own wakes, timed at each wake: the box has just
    // made up every step due, so a busy program that wakes it late changes neither the distance
    // nor the time between two wakes. A wrap is one start again at the top: the panel went down
    // to where its bottom met the heading and on from the top.
    double moved = 0;
    int last_top = 0;
    qint64 first_wake_ms = -1;
    qint64 last_wake_ms = -1;
    int wakes = 0;
    QObject::connect(about.tmrScroll(), &QTimer::timeout, [&] {
        ++wakes;
        const int top = about.Credits_Top();
        const qint64 now = clock.elapsed();
        if (first_wake_ms < 0)
            first_wake_ms = now;
        else if (top <= last_top)
            moved += last_top - top;
        else
            moved += (last_top - (about.Heading_Bottom() - about.Credits_Height())) + (about.Heading_Bottom() - top);
        last_top = top;
        last_wake_ms = now;
    });
    QTimer::singleShot(400, [] {
        QElapsedTimer busy;
        busy.start();
        while (busy.elapsed() < 250) {
        }
    });
    while ((first_wake_ms < 0 || last_wake_ms - first_wake_ms < 1000) && clock.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    clsWatch watch;
    if (first_wake_ms >= 0 && last_wake_ms > first_wake_ms) {
        watch.Speed = moved / ((last_wake_ms - first_wake_ms) / 1000.0);
        watch.Wake_Rate = wakes / (clock.elapsed() / 1000.0);
    }
    return watch;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<double> speeds, rates;
    for (int run = 0; run < 3; ++run) {
        const clsWatch watch = Watch();
        speeds.push_back(watch.Speed / Twips_Per_Second);
        rates.push_back(watch.Wake_Rate / Wakes_Per_Second);
    }
    const double speed = Median(speeds);
    const double rate = Median(rates);
    const bool speed_ok = speed >= 0.85 && speed <= 1.1;
    const bool rate_ok = rate <= 1.2;
    std::printf("credits speed / set speed (%.0f twips a second): median %.2f, lowest %.2f, highest %.2f (target: 0.85 to "
                "1.10) %s\n",
                Twips_Per_Second, speed, *std::min_element(speeds.begin(), speeds.end()),
                *std::max_element(speeds.begin(), speeds.end()), speed_ok ? "ok" : "OUT OF RANGE");
    std::printf("wakes / one an interval: median %.2f, highest %.2f (target: at most 1.20) %s\n", rate,
                *std::max_element(rates.begin(), rates.end()), rate_ok ? "ok" : "OVER");
    return speed_ok && rate_ok ? 0 : 1;
}
