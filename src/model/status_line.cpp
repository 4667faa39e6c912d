/*
 * Keeps the last text before calling the sink, so a sink that asks Status_Line_Text gets the new
 * text.
 */
#include "model/status_line.h"

namespace {

QString g_Text;
std::function<void(const QString&)> g_Sink;

}

void Status_Line(const QString& text)
{
    g_Text = text;
    if (g_Sink)
        g_Sink(text);
}

QString Status_Line_Text() { return g_Text; }

void Set_Status_Line_Sink(std::function<void(const QString&)> sink) { g_Sink = std::move(sink); }
