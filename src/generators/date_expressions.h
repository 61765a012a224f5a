#pragma once

// JavaScript expressions for "today" and "now" defaults, evaluated in the browser when the
// form is filled or saved (local time, "YYYY-MM-DD" and "YYYY-MM-DD HH:MM").

#include <string_view>

namespace mivora {

inline constexpr std::string_view TODAY_DATE_EXPR =
    "(function(){ var d=new Date(), p=function(n){return n<10?'0'+n:n;}; "
    "return d.getFullYear()+'-'+p(d.getMonth()+1)+'-'+p(d.getDate()); })()";

inline constexpr std::string_view NOW_DATETIME_EXPR =
    "(function(){ var d=new Date(), p=function(n){return n<10?'0'+n:n;}; "
    "return d.getFullYear()+'-'+p(d.getMonth()+1)+'-'+p(d.getDate())+' '+p(d.getHours())+':'+p(d.getMinutes()); "
    "})()";

}  // namespace mivora
