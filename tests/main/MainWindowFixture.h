#pragma once

#include "Forms.h"
#include "MessageBox.h"
#include "Module1.h"
#include "NPC_EDIT.h"
#include "TestDb.h"
#include "Workdir.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

// A fresh working folder and database, the settings read, and the main window loaded (hidden).
// Message boxes are scripted: ui::script::shown() holds every text shown.
class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Module1::reset_state();
        ui::script::begin();
        testdb::reset();
        Module1::read_db_ini();
        w = forms::get<NPC_EDIT>();
    }
    void TearDown() override
    {
        forms::unload_all();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::script::end();
    }
    QStringList& shown() { return ui::script::shown(); }

    Workdir dir;
    NPC_EDIT* w = nullptr;
};
