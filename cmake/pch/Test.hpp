// Precompiled for every test program.
#include "Library.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
