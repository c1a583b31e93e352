#pragma once
// The connection layout of an ID in the cache's connection groups, for the tests.

#include "kivo/connections/ClsConnectionGroup.h"
#include "kivo/database/ClsQK97Cache.h"

#include <gtest/gtest.h>

#include <stdexcept>

inline const cConnectionData* FindLayout(int id)
{
    const cConnectionGroupList* groups = GetQK97Cache().getConnectionGroupList(nullptr, nullptr);
    for (int g = 0; groups && g < groups->Count(); ++g) {
        for (int r = 0; r < groups->Get(g).Count(); ++r) {
            if (groups->Get(g).Get(r).getID() == id)
                return &groups->Get(g).Get(r);
        }
    }
    return nullptr;
}

// The layout, or a test failure and a stand-in that fails every check after it.
inline const cConnectionData& Layout(int id)
{
    const cConnectionData* row = FindLayout(id);
    if (!row) {
        ADD_FAILURE() << "no layout " << id;
        throw std::runtime_error("no layout");
    }
    return *row;
}
