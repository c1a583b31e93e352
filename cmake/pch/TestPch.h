// Precompiled for the test executables without widgets.
#pragma once
#include "cmake/pch/QtCorePch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
