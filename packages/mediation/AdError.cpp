/*
 * Joins code and message into one line; a default error gives "code 0: ".
 */
#include "packages/mediation/AdError.h"

std::string AdError::ToString() const {
    return "code " + std::to_string(code_) + ": " + message_;
}
