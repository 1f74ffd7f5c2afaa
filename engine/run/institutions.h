#pragma once
// The institution table lives with the word model, below the readers.
#include "engine/model/institution_terms.h"
