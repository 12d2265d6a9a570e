#pragma once
// The frame's guide panel "PanelGuide": the mode's name in bold and a note
// that wraps, on the colours of the current mode's screen guide; its "×"
// and the view menu's "ガイド　メッセージ(&G)" hide and show it.
#include <QFrame>
#include <string>

class QAction;
class QLabel;
class QTabWidget;

class TGuidePanel : public QFrame {
public:
    // `menuItem` is the view menu's item bound to the panel.
    TGuidePanel(QWidget* parent, QAction* menuItem);

    // The colours, name and note of the mode's screen guide.
    void ShowGuide(bool siteMode);
    // The note of the header's page `page` ("TabDebug" has its own).
    void ShowHeadNote(QTabWidget* head, int page);

private:
    QLabel* label_ = nullptr;
    QLabel* note_ = nullptr;
};
