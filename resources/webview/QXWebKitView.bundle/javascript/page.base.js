/* Page functions the application calls by name (main frame, our script world). */
function BJA_pageResult(r){var o={u:window.location.href,c:encodeURIComponent(document.cookie||''),referrer:document.referrer,domain:document.domain};if(r!==undefined){o.r=r;}return o;}
function BJA_getPageContent(){return BJA_pageResult(document.documentElement?document.documentElement.outerHTML:'');}
function BJA_exportPageContent(){return BJA_pageResult(document.documentElement?document.documentElement.outerHTML:'');}
function BJA_getPageTextContent(){return BJA_pageResult(document.body?document.body.innerText:'');}
function BJA_getAllCookies(){var o=BJA_pageResult();o.ok=1;return o;}
function BJA_exitPhotoModel(){return 0;}
function BJA_getRangeObjectHtml(){var s=window.getSelection();if(!s||!s.rangeCount){return '';}var d=document.createElement('div');for(var i=0;i<s.rangeCount;i++){d.appendChild(s.getRangeAt(i).cloneContents());}return d.innerHTML;}
function BJA_SetTextSize(level){var n=Number(level);if(!document.body||!(n>0)){return 0;}document.body.style.fontSize=n+'%';return 1;}
function BJA_backgroundHandle(){var n=0,l=document.querySelectorAll('video,audio');for(var i=0;i<l.length;i++){if(!l[i].paused){l[i].pause();n++;}}return n;}
function BJA_cleanBody(){var l=document.querySelectorAll('video,audio');for(var i=0;i<l.length;i++){l[i].pause();}if(document.body){document.body.innerHTML='';}return 1;}
function BJA_willWhiteScreenCheck(){var b=document.body?(document.body.innerText||'').replace(/\s+/g,'').length:0;return {bodylen:b,anylen:document.getElementsByTagName('*').length};}
/* Find in page: matches are wrapped in highlight spans, case-insensitively. */
var qxb_highlights=[];
function QXBTextNodes(){var out=[];if(!document.body){return out;}var w=document.createTreeWalker(document.body,NodeFilter.SHOW_TEXT,null),n;while((n=w.nextNode())){var p=n.parentNode;if(p&&p.nodeName!=='SCRIPT'&&p.nodeName!=='STYLE'&&p.nodeName!=='NOSCRIPT'){out.push(n);}}return out;}
function QXBFinderStringCount(w){if(typeof w!=='string'||!w.length){return 0;}var k=w.toLowerCase(),l=QXBTextNodes(),c=0;for(var i=0;i<l.length;i++){var t=l[i].nodeValue.toLowerCase(),j=t.indexOf(k);while(j>=0){c++;j=t.indexOf(k,j+k.length);}}return c;}
function QXBRemoveAllHighlights(){for(var i=qxb_highlights.length-1;i>=0;i--){var s=qxb_highlights[i],p=s.parentNode;if(p){p.replaceChild(document.createTextNode(s.textContent),s);p.normalize();}}qxb_highlights=[];return 0;}
function QXBHighlightAllOccurencesOfString(w){QXBRemoveAllHighlights();if(typeof w!=='string'||!w.length){return 0;}var k=w.toLowerCase(),l=QXBTextNodes();for(var i=0;i<l.length;i++){var node=l[i],j;while(node&&(j=node.nodeValue.toLowerCase().indexOf(k))>=0){var m=node.splitText(j);node=m.splitText(k.length);var s=document.createElement('span');s.className='qxb-highlight';s.style.background='yellow';s.style.color='black';m.parentNode.replaceChild(s,m);s.appendChild(m);qxb_highlights.push(s);}}return qxb_highlights.length;}
function QXBSpecificHighlight(i,last,scroll){if(last>=0&&last<qxb_highlights.length){qxb_highlights[last].style.background='yellow';}if(i<0||i>=qxb_highlights.length){return 0;}var s=qxb_highlights[i];s.style.background='orange';if(scroll&&s.scrollIntoView){s.scrollIntoView({block:'center'});}return 1;}
