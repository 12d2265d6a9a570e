#pragma once
// A window's place (and size) in registry section "Window" of the product
// key, under "<name>.Left", "<name>.Top" and, with the size, "<name>.Width"
// and "<name>.Height".
#include <QRect>
#include <string>

class QWidget;

// Reads the place into the window; values not stored keep `design`.
void ReadWinPlace(QWidget* w, const std::string& name, bool withSize, const QRect& design);
void WriteWinPlace(const QWidget* w, const std::string& name, bool withSize);
