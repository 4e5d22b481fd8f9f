#pragma once

#include <QString>

#include "appearance/Palette.h"

class QWidget;

// The framed box a bar's field sits in, with the buttons that belong to it.
QWidget* NewFieldBox(const QString& name, int height, const Palette::Bars& colors, QWidget* parent);
