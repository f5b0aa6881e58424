#pragma once
// The record lives with the data model, where the cloud command sender reads it.
#include "app/model/WifiFanCommunication.hpp"
