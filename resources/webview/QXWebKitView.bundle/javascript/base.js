/* Shared helpers of the main and frame scripts (our script world). */
function BJA_string_trim(s){return typeof s==='string'?s.replace(/^\s+|\s+$/g,''):s;}
function BJA_GetDomain(u){try{return new URL(u).hostname;}catch(e){return '';}}
