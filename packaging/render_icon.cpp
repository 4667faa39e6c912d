// Renders the program's SVG icon into the PNG sizes of the icon theme:
//   kolmirt_render_icon <icon.svg> <output folder> <size>...
// writes <output folder>/<size>x<size>/apps/kolmirt.png for each size.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

// Exits with 2 when the arguments are wrong and with 1 when the picture or a PNG fails. The first
// failure ends the run, and sizes already written stay on disk.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() < 4) {
        err << "usage: kolmirt_render_icon <icon.svg> <output folder> <size>...\n";
        return 2;
    }
    QSvgRenderer picture(args[1]);
    if (!picture.isValid()) {
        err << "not a usable SVG picture: " << args[1] << '\n';
        return 1;
    }
    for (qsizetype i = 3; i < args.size(); ++i) {
        bool ok = false;
        const int size = args[i].toInt(&ok);
        if (!ok || size <= 0) {
            err << "not a size: " << args[i] << '\n';
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels, so it is cleared before the picture is blended
        // over it.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Without a target rectangle the picture is scaled to fill the whole image.
        picture.render(&painter);
        painter.end();
        // One arg(size) replaces both %2 marks: "out" and 48 give "out/48x48/apps".
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(args[2]).arg(size);
        if (!QDir().mkpath(folder) || !image.save(folder + QStringLiteral("/kolmirt.png"))) {
            err << "cannot write " << folder << "/kolmirt.png\n";
            return 1;
        }
    }
    return 0;
}
