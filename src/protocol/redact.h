// What a diagnostic line may show of a request. The shared secret, the player's token and purchase
// receipts are never printed: their values become "***", whatever case or encoding they came in.
#pragma once

#include <string>
#include <string_view>

#include "protocol/form.h"

namespace zel::protocol {

inline constexpr std::string_view kRedacted = "***";

// True for the form fields and headers whose values are secret ("PASW", "TOKEN", "RECEIPT",
// the token header ...), compared without regard to case.
bool is_secret_name(std::string_view name);

// The form as it would be sent, secret values replaced.
std::string redacted_form(const Form& form);
// An encoded body (as read off the wire), secret values replaced; malformed parts are kept as they are
// unless their name is secret.
std::string redacted_body(std::string_view body);
// "Name: value" with the value replaced when the header is secret.
std::string redacted_header(std::string_view name, std::string_view value);
// A URL without its user information and query, which could hold credentials.
std::string redacted_url(std::string_view url);

}  // namespace zel::protocol
