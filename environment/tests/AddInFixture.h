// The desktop environment with the Tarnwick Add-In (AddInTest.h) and the main
// window's toolkit side, for the tests of environment/.
#pragma once

#include "environment/TarnwickReport.h"
#include "environment/testing/AddInTest.h"
#include "environment/tests/IdeFixture.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
