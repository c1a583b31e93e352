// Precompiled for every target that uses QtWidgets.
#pragma once
#include "cmake/pch/QtCorePch.h"

#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QWidget>
