// Precompiled for the widget test executables.
#pragma once
#include "cmake/pch/QtWidgetsPch.h"

#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
