#pragma once

#include "MessageBox.h"
#include "Module1.h"
#include "TestDb.h"
#include "Workdir.h"

#include <gtest/gtest.h>

// A fresh working folder and database, the shared state reset and the settings read.
// Message boxes are scripted: ui::script::shown() holds every text shown.
class ModuleFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Module1::reset_state();
        ui::script::begin();
        testdb::reset();
        Module1::read_db_ini();
    }
    void TearDown() override { ui::script::end(); }
    QStringList& shown() { return ui::script::shown(); }

    Workdir dir;
};
