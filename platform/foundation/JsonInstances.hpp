#pragma once

// The JSON library's value, parser, lexer and serializer are class templates that every file
// reading or writing JSON compiled again, about a sixth of the machine code of a build. They are
// compiled once, in JsonInstances.cpp, and only declared to everyone else.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// EXTERN is `extern` for the declarations and empty for the one definition.
#define KARTOVA_JSON_INSTANCES(EXTERN)                                                                      \
    NLOHMANN_JSON_NAMESPACE_BEGIN                                                                           \
    EXTERN template class basic_json<>;                                                                     \
    namespace detail {                                                                                      \
    EXTERN template class serializer<json>;                                                                 \
    EXTERN template class lexer<json, iterator_input_adapter<const char*>>;                                 \
    EXTERN template class parser<json, iterator_input_adapter<const char*>>;                                \
    EXTERN template class lexer<json, iterator_input_adapter<std::string::const_iterator>>;                 \
    EXTERN template class parser<json, iterator_input_adapter<std::string::const_iterator>>;                \
    EXTERN template class lexer<json, iterator_input_adapter<std::vector<char>::const_iterator>>;           \
    EXTERN template class parser<json, iterator_input_adapter<std::vector<char>::const_iterator>>;          \
    EXTERN template class lexer<json, iterator_input_adapter<std::vector<unsigned char>::const_iterator>>;  \
    EXTERN template class parser<json, iterator_input_adapter<std::vector<unsigned char>::const_iterator>>; \
    EXTERN template class lexer<json, input_stream_adapter>;                                                \
    EXTERN template class parser<json, input_stream_adapter>;                                               \
    EXTERN template class json_sax_dom_parser<json>;                                                        \
    EXTERN template class json_sax_dom_callback_parser<json>;                                               \
    }                                                                                                       \
    NLOHMANN_JSON_NAMESPACE_END

KARTOVA_JSON_INSTANCES(extern)
