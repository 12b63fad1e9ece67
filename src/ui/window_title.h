#pragma once

class QCoreApplication;
class QWidget;

// The title bar of a window is drawn by the desktop, and a desktop cuts a
// caption wider than the window in its middle ("LANÇA… RADA"). A window is
// therefore never narrower than its caption needs.

// The width the desktop's title bar needs to show the window's caption
// whole: the caption in the title font (the application's font, bold) and,
// each as wide as the bar is high, the window icon, the buttons the window
// asks for and a margin at each end.
int titleBarWidth(const QWidget& window);

// Widens a window (its minimum, and its maximum when that is less) to
// titleBarWidth when it is narrower; a window wide enough is left as it is.
void fitWindowToTitle(QWidget& window);

// Every window of the application is fitted to its caption when it is shown
// and whenever its caption changes while it is shown; and the list a combo
// box drops down is made as wide as its widest item when it opens, so that
// no item is cut at the combo's width. Once per application.
void installTitleFit(QCoreApplication* application);
