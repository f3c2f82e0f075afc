/*
 * Creates the main window after the module set-up; before the module tear-down it unloads the
 * forms and delivers their deferred deletes, which would otherwise still be pending.
 */
#pragma once

#include "Forms.h"
#include "ModuleFixture.h"
#include "NPC_EDIT.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

// The module fixture with the main window loaded (hidden).
class MainWindowFixture : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        w = forms::get<NPC_EDIT>();
    }
    void TearDown() override
    {
        forms::unload_all();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ModuleFixture::TearDown();
    }

    NPC_EDIT* w = nullptr;
};
