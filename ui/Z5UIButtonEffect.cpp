#include "ui/Z5UIButtonEffect.h"

// Data only: the fields are the whole class.
