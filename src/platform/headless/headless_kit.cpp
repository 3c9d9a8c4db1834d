#include "platform/kit.h"
