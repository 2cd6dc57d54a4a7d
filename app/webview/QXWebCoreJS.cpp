#include "app/webview/QXWebCoreJS.h"

namespace lunvex {

std::string qxCoreJSConsole() {
    return "var _applogdebug =0; function global_console(prefix,main,url,log) { console.log('QXE:'+ prefix +':main['+main+']' "
           "+':URL['+url+']: '+ log); }";
}

std::string qxCoreJSMessageLibrary(const std::string& nonce) {
    std::string lib = R"JS(
function QXWebGlobalVariable(){this.historyLoad=0;this.imageModal=1;this.imageModalRun=false;this.checkinputpwd=1;this.disableImgToImg=1;this.enableWindowScrollEvent=1;this.qx_appModalRunCodes=[];this.qx_scroll_onload_ids=['j-reader-wrap'];this.qx_scroll_onload_xpath=[];}
function QXWebTheme(tid,sfit){this.themeid=tid||0;this.state=0;this.styleElem=0;this.themeclass='QXTNight';this.backColor=25;this.fontColor=70;this.setfit=sfit||0;this.nightcss='';}
function QXWebVariable(win,main){this.main=main;this.mainOrigin=null;this.docAdd=0;this.qx_appJSMSG='QXBMCBridge';this.qx_bjid=1;this.jsb_cmds=['j2a_init','j2a_debug','j2a_img_click','j2a_pwdsave','j2a_block','j2a_window'];this.fn={};this.cspstate='none';this.subwindows=[];}
function qx_windowUUID(){var d=Math.random().toString().replace('0.','');d=(d+'0000000000').substr(0,10);return Number(d+''+Date.now()).toString(36);}
function QXWebWinInfo(win,main){this.main=main;this.origin=win.location.origin;this.url=win.location.href;this.uuid=qx_windowUUID();}
function QXWebRCode(content,type,sid){this.content=content;this.type=type;this.node=null;this.sid=sid;this.state=0;}
function QXWebMsg(send,receiver,senderinfo,receiverinfo,cmd,value,check){this.qxid='__qx_id_jsb__';this.send=send;this.receiver=receiver;this.senderinfo=senderinfo;this.receiverinfo=receiverinfo;this.sendorigin=senderinfo?senderinfo.origin:null;this.receiverorigin=receiverinfo?receiverinfo.origin:null;this.cmd=cmd;this.value=value;this.check=!!check;}
function qx_isMainWindow(){return window.top===window;}
function qx_isSubWindow(){return !qx_isMainWindow();}
function qx_mainWindow(){return window.top;}
function qx_shouldToApplog(){return _applogdebug?1:0;}
function qx_console(s){if(_applogdebug){global_console('log',qx_isMainWindow()?1:0,window.location.href,s);}}
function qx_wuuid(){return window.qxeinfo?window.qxeinfo.uuid:null;}
function qx_setWindowMainOrigin(o){if(window.qxsdk){window.qxsdk.mainOrigin=o;}}
function qx_getWindowMainOrigin(){return window.qxsdk?window.qxsdk.mainOrigin:null;}
function upCurrentWindowInfo(){if(window.qxeinfo){window.qxeinfo.origin=window.location.origin;window.qxeinfo.url=window.location.href;}}
function BJA_isString(s){return typeof s==='string';}
function BJA_isfunction(f){return typeof f==='function';}
function BJA_isArray(a){return Array.isArray(a);}
function BJA_isObject(o){return o!==null&&typeof o==='object';}
function BJA_objToJSONString(o){try{return JSON.stringify(o);}catch(e){return null;}}
function BJA_getJSON(s){try{return JSON.parse(s);}catch(e){return null;}}
function BJA_isJSON(s){return BJA_getJSON(s)!==null;}
function ac_isUndefined(v){return typeof v==='undefined';}
function ac_isFunction(f){return typeof f==='function';}
function qx_getJSBCommand_init(){return window.qxsdk.jsb_cmds[0];}
function qx_getJSBCommand_debug(){return window.qxsdk.jsb_cmds[1];}
function qx_getJSBCommand_imgClick(){return window.qxsdk.jsb_cmds[2];}
function qx_getJSBCommand_pwdsave(){return window.qxsdk.jsb_cmds[3];}
function qx_getJSBCommand_block(){return window.qxsdk.jsb_cmds[4];}
function qx_getJSBCommand_window(){return window.qxsdk.jsb_cmds[5];}
function ac_inner_app_commom_msg_pack(c,p){return {i:window.qxsdk?window.qxsdk.qx_bjid:1,c:c,hr:1,p:(ac_isUndefined(p)?'':p),main:qx_isMainWindow()?1:0};}
function ac_inner_app_commom_msg_pack_void(c,p){var m=ac_inner_app_commom_msg_pack(c,p);m.hr=0;return m;}
function ac_inner_js_return_msg_pack(i,c,h,r){return {i:i,c:c,h:h,r:r,main:qx_isMainWindow()?1:0};}
function ac_inner_app_msg_unpack(s){var o=BJA_isString(s)?BJA_getJSON(s):s;if(!BJA_isObject(o)){return null;}return o;}
/* The frame stamp is written here, in our world, never by the page. */
function bj_callToApp(wkFlag,command,param,hresult){try{var m=hresult?ac_inner_app_commom_msg_pack(command,param):ac_inner_app_commom_msg_pack_void(command,param);m.lxframe={top:qx_isMainWindow(),origin:String(window.location.origin)};window.webkit.messageHandlers.QXBMCBridge.postMessage(m);return 1;}catch(e){console.log('bj_callToApp failed '+e);return 0;}}
function bj_EventCallToApp(command,param){return bj_callToApp(1,command,param,0);}
function bj_EventJSBCallToApp(command,param,cb){return bj_callToApp(1,command,param,1);}
function bj_InitCallToApp(param){return bj_callToApp(1,qx_getJSBCommand_init(),param,0);}
function bj_InitJSBCallToApp(param){return bj_InitCallToApp(param);}
function bj_EventCallToApp_debug(param){if(param){bj_callToApp(1,qx_getJSBCommand_debug(),param,0);}}
function bj_sendAdblockToApp(n){bj_EventCallToApp(qx_getJSBCommand_block(),{adb:n});}
function bj_sendContentblockToApp(n){bj_EventCallToApp(qx_getJSBCommand_block(),{cb:n});}
var _qx_jsb_handlers=[];
function qx_addJSBCommandHandler(name,command,callback){for(var i=0;i<_qx_jsb_handlers.length;i++){if(_qx_jsb_handlers[i].n===name&&_qx_jsb_handlers[i].c===command){return 0;}}_qx_jsb_handlers.push({n:name,c:command,f:callback});return 1;}
function qx_browser_Bridge_message_handler(id,cmd,param,hreturn){var r={h:0,r:-1};if(cmd==='test'){return {h:1,r:1};}
if(cmd==='a2j_image_count'){return {h:1,r:document.images.length};}
if(cmd==='a2j_images'){var im=[],dl=document.images;for(var n=0;n<dl.length;n++){if(dl[n].src){im.push(dl[n].src);}}return {h:1,r:im};}
if(cmd==='a2j_codes'){try{r={h:1,r:BJAInit_setCodes(param.t,param.c,param.ci,param.j,param.ji)};}catch(e){r={h:1,r:-1};}return r;}
var i,a;for(i=0;i<_qx_jsb_handlers.length;i++){if(_qx_jsb_handlers[i].c===cmd){a=_qx_jsb_handlers[i].f(id,cmd,param,hreturn);if(a&&a.handle===1){return {h:1,r:a.result};}break;}}
for(i=0;i<_qx_jsb_handlers.length;i++){if(!_qx_jsb_handlers[i].c){a=_qx_jsb_handlers[i].f(id,cmd,param,hreturn);if(a&&a.handle===1){return {h:1,r:a.result};}}}return r;}
function qx_setupQXJSBridge(callback){if(window.QXWbjsbridge){return callback(window.QXWbjsbridge);}if(window.WVJBCallbacks){return window.WVJBCallbacks.push(callback);}window.WVJBCallbacks=[callback];
window.QXWbjsbridge={_h:{},registerHandler:function(n,f){this._h[n]=f;},callHandler:function(n,d){bj_callToApp(1,n,d,0);}};var cbs=window.WVJBCallbacks;window.WVJBCallbacks=null;for(var k=0;k<cbs.length;k++){cbs[k](window.QXWbjsbridge);}}
/* Synchronous questions: the prompt carries this view's secret. */
function BJA_syn_command(msg,value){try{return window.prompt('yw_syn_cmd:'+'@NONCE@'+':'+msg,value);}catch(e){return null;}}
function BJA_SYN_SETS(){var fs=BJA_syn_command('getFontSize','20'),lh=BJA_syn_command('getLineHeight','1.6'),al=BJA_syn_command('getAlign','justify'),ff=BJA_syn_command('getFont','PingFangSC-Ultralight');var els=[document.body,document.documentElement];for(var i=0;i<els.length;i++){var e=els[i];if(!e){continue;}if(fs){e.style.setProperty('font-size',fs+'px','important');}if(lh){e.style.setProperty('line-height',lh+'rem','important');}if(al){e.style.setProperty('text-align',al,'important');}if(ff){e.style.setProperty('font-family',ff+',sans-serif','important');}}}
function qx_addSubWindowInfoToMainWindow(info){if(!qx_isMainWindow()||!info||info.main){return 0;}var l=window.qxsdk.subwindows;for(var i=0;i<l.length;i++){if(l[i].uuid===info.uuid){l[i].origin=info.origin;l[i].url=info.url;return 2;}}l.push(info);return 1;}
function _qx_frameWindows(){var out=[],f=document.getElementsByTagName('iframe');for(var i=0;i<f.length;i++){var s=f[i].getAttribute('src')||'';if(f[i].getAttribute('innerframeattrflag')==='download'){continue;}if(s.indexOf('https://__qxbrg_loaded__')===0){continue;}if(f[i].contentWindow){out.push(f[i].contentWindow);}}return out;}
function qx_postMessageToAllSubWindow(cmd,value){var w=_qx_frameWindows(),l=window.qxsdk.subwindows;for(var j=0;j<l.length;j++){var m=new QXWebMsg(1,0,window.qxeinfo,l[j],cmd,value,true),t=JSON.stringify(m);for(var i=0;i<w.length;i++){try{w[i].postMessage(t,l[j].origin&&l[j].origin!=='null'?l[j].origin:'*');}catch(e){}}}}
function qx_postMessageToSubWindow(info,cmd,value){var w=_qx_frameWindows(),m=new QXWebMsg(1,0,window.qxeinfo,info,cmd,value,true),t=JSON.stringify(m);for(var i=0;i<w.length;i++){try{w[i].postMessage(t,info.origin&&info.origin!=='null'?info.origin:'*');}catch(e){}}}
function qx_subWinPostMessageToMainWindow(cmd,value){var m=new QXWebMsg(0,1,window.qxeinfo,null,cmd,value,false),o=qx_getWindowMainOrigin();try{window.top.postMessage(JSON.stringify(m),o?o:'*');}catch(e){}}
function qx_subWinSendMsgToWebMainWindow(cmd,value){qx_subWinPostMessageToMainWindow(cmd,value);}
function qx_synConfigToSubWindow(info){var c={};if(window.QXThemset.themeid>0){c.t=window.QXThemset.themeid;}if(window.QXThemset.nightcss){c.nc=window.QXThemset.nightcss;}if(window.qx_global_config.qx_appModalRunCodes.length){c.codes=window.qx_global_config.qx_appModalRunCodes;}if(info){qx_postMessageToSubWindow(info,'setconfig',c);}else{qx_postMessageToAllSubWindow('setconfig',c);}}
function qx_synConfigToAllsubWindow(){qx_synConfigToSubWindow(null);}
function BJAInitSynSubWindow(info){if(info&&qx_addSubWindowInfoToMainWindow(info)===1){qx_synConfigToSubWindow(info);}return 0;}
function QXJSSDKUtilsINIT(main,mainHandler,frameHandler,frameEventHandler){if(!window){return;}
if(!window.qx_global_config){window.qx_global_config=new QXWebGlobalVariable();}else if(main){window.qx_global_config.historyLoad=1;}
if(!window.QXThemset){window.QXThemset=new QXWebTheme(0,0);}
if(!window.qxsdk){window.qxsdk=new QXWebVariable(window,main);}
if(!window.qxeinfo){window.qxeinfo=new QXWebWinInfo(window,main);}else{upCurrentWindowInfo();}
if(main){window.qxsdk.mainHandler=mainHandler;if(!window.qxsdk.listening){window.qxsdk.listening=1;window.addEventListener('message',function(ev){var m=BJA_getJSON(ev.data);if(!m||m.qxid!=='__qx_id_jsb__'||m.send!==0||m.receiver!==1){return;}
/* A frame's message counts only from that frame's own origin. */
if(!m.senderinfo||ev.origin!==m.senderinfo.origin||ev.source===window){return;}if(window.qxsdk.mainHandler){window.qxsdk.mainHandler(m.cmd,m.value,m);}},false);}return;}
if(window.qxsdk.main){qx_console('sub module has no window of its own');return;}
window.qxsdk.frameHandler=frameHandler;window.qxsdk.frameEventHandler=frameEventHandler;var o=window.location.origin;
if(!window.qxsdk.listening&&typeof o==='string'&&o.length>2&&o!=='null'){window.qxsdk.listening=1;document.addEventListener('DOMContentLoaded',function(){if(window.qxsdk.frameEventHandler){window.qxsdk.frameEventHandler('DOMContentLoaded');}});
window.addEventListener('message',function(ev){var m=BJA_getJSON(ev.data);if(!m||m.qxid!=='__qx_id_jsb__'||m.send!==1||m.receiver!==0){return;}if(ev.source!==window.top){return;}if(m.check&&(!m.receiverinfo||m.receiverinfo.uuid!==window.qxeinfo.uuid)){return;}if(window.qxsdk.frameHandler){window.qxsdk.frameHandler(m,ev.origin);}},false);
bj_EventCallToApp(qx_getJSBCommand_window(),{cmd:'subwin_info',value:window.qxeinfo});}}
function ac_goto_url(u){if(BJA_isString(u)&&/^https?:/i.test(u)){window.location.href=u;return 1;}return 0;}
function BJA_getPageTitle(){return document.title;}
function BJA_getAllHtml(){return document.documentElement?document.documentElement.outerHTML:'';}
function BJA_getDOCScrollTop(){return document.scrollingElement?document.scrollingElement.scrollTop:0;}
function BJA_getDOCScrollHeight(){return document.scrollingElement?document.scrollingElement.scrollHeight:0;}
function BJA_setDOCScrollY(y){window.scrollTo(0,y);return 0;}
function BJA_whiteScreenCheck(p){var n=-1;if(document&&document.getElementsByTagName){n=document.getElementsByTagName('*').length;bj_EventCallToApp('j2a_whitescreen',{s:n<20?1:0,p:p});}else{bj_EventCallToApp('j2a_whitescreen',{s:-1,p:1,ex:1});}}
function BJA_setCookie(name,value,days){var e='';if(days){var d=new Date();d.setTime(d.getTime()+days*864e5);e='; expires='+d.toUTCString();}document.cookie=name+'='+value+e+'; path=/';}
function qx_setCookie(name,value,days){return BJA_setCookie(name,value,days);}
function BJA_getCookie(name){var p=document.cookie.split('; ');for(var i=0;i<p.length;i++){var k=p[i].indexOf('=');if(p[i].substr(0,k)===name){return p[i].substr(k+1);}}return null;}
function jsb_sdk_getCacheImage(p){if(!p||!BJA_isString(p.url)){return -1;}var img=null,l=document.images;for(var i=0;i<l.length;i++){if(l[i].src===p.url){img=l[i];break;}}
setTimeout(function(){var r={s:-1,u:p.url};try{if(img&&img.complete&&img.naturalWidth>0){var c=document.createElement('canvas');c.width=img.naturalWidth;c.height=img.naturalHeight;c.getContext('2d').drawImage(img,0,0);r={s:1,u:img.src,r:c.toDataURL('image/png')};}}catch(e){r={s:-1,u:p.url};}
bj_EventCallToApp('j2a_f_result',{f:'jsb_sdk_getCacheImage',p:p,u:window.location.href,r:r});},0);return 0;}
/* A page of the same origin loaded in a hidden frame; its HTML is the result. */
function jsb_sdk_downloadWebHtml(p){if(!p||!BJA_isString(p.url)){return -1;}var id=p.idframe||'qx_download',f=document.getElementById(id);if(f&&p.reset&&f.parentNode){f.parentNode.removeChild(f);f=null;}
var done=function(r){if(p.autoremove&&f&&f.parentNode){f.parentNode.removeChild(f);}bj_EventCallToApp('j2a_f_result',{f:'jsb_sdk_downloadWebHtml',p:p,u:window.location.href,r:r});};
if(!f){f=document.createElement('iframe');f.id=id;f.setAttribute('innerframeattrflag','download');f.style.display='none';}
f.onload=function(){var r={s:-1,u:p.url};try{var d=f.contentDocument;if(d&&d.documentElement){r={s:1,u:f.contentWindow.location.href,r:d.documentElement.outerHTML};}}catch(e){}done(r);};
f.onerror=function(){done({s:-1,u:p.url});};f.src=p.url;if(!f.parentNode){(document.body||document.documentElement).appendChild(f);}return 0;}
/* An event on an element ("sel", percent-encoded as in the event URL, else
   the body); the result is the page once
   it changed, or after "t" milliseconds (default 1000). */
function jsb_sdk_simulateEvent(p){if(!p||!BJA_isString(p.sm_event)){return -1;}var el=null;try{el=p.sel?document.querySelector(decodeURIComponent(p.sel)):document.body;}catch(e){el=null;}if(!el){return -1;}
var sent=false,ob=null,finish=function(){if(sent){return;}sent=true;if(ob){ob.disconnect();}var h=document.documentElement?document.documentElement.outerHTML:'';bj_EventCallToApp('j2a_f_result',{f:'jsb_sdk_simulateEvent',p:p,u:window.location.href,r:{s:1,u:window.location.href,r:h}});};
try{ob=new MutationObserver(function(){setTimeout(finish,50);});ob.observe(document.documentElement,{childList:true,subtree:true,attributes:true,characterData:true});}catch(e){ob=null;}
var t=parseInt(p.t,10);setTimeout(finish,t>0?t:1000);var ev;try{ev=new MouseEvent(p.sm_event,{bubbles:true,cancelable:true,view:window});}catch(e){ev=document.createEvent('Event');ev.initEvent(p.sm_event,true,true);}el.dispatchEvent(ev);return 0;}
)JS";
    auto at = lib.find("@NONCE@");
    if (at != std::string::npos) lib.replace(at, 7, nonce);
    return lib;
}

std::string qxCoreJSSDKInit() {
    return R"JS(
function qx_debug_log(s){qx_console(s);}
function qx_debug_alert(s){qx_console('alert '+s);}
function BJAInit_setCodes(t,c,ci,j,ji){var n=0;if(c){var st=document.createElement('style');st.textContent=c;if(ci){st.id=ci;}(document.head||document.documentElement).appendChild(st);n++;}if(j){try{(new Function(j))();n++;}catch(e){qx_console('run code '+e);}}if(t){window.QXThemset.themeid=t;}return n;}
function BJAUpdate_setTheme(t){t=Number(t)||0;window.QXThemset.themeid=t;return t;}
function BJAUpdate_setPageFit(f){window.QXThemset.setfit=f;return ac_setScalesPageToFit();}
function BJAInit(cfg){window.qx_bjinit_calls=(window.qx_bjinit_calls||0)+1;var r={};if(!cfg){return r;}
if(typeof cfg.t==='number'&&cfg.t>=0){BJAUpdate_setTheme(cfg.t);r.t=1;}
if(cfg.c){var old=document.getElementById('qx_code_'+cfg.ci);if(old){old.remove();}var st=document.createElement('style');st.id='qx_code_'+cfg.ci;st.textContent=cfg.c.split('||||')[0];(document.head||document.documentElement).appendChild(st);r.c=1;}
if(cfg.j){try{(new Function(cfg.j))();r.j=1;}catch(e){r.j=0;}}
if(typeof cfg.pf==='number'){window.QXThemset.setfit=cfg.pf;}
if(cfg.config){var g=window.qx_global_config;g.imageModal=cfg.config.imageModal;g.checkinputpwd=cfg.config.cipwd;g.disableImgToImg=cfg.config.i2i;g.enableWindowScrollEvent=cfg.config.wse;g.qx_scroll_onload_xpath=cfg.config.scrollxpaths||[];}
qx_synConfigToAllsubWindow();return r;}
function BJARefreshTheme(){return 0;}
function ac_setScalesPageToFit(){var f=window.QXThemset?window.QXThemset.setfit:0;if(f===1){BJA_SetHeadMetaViewport('width=device-width, initial-scale=1.0, maximum-scale=1.0, user-scalable=no');return 1;}if(f===2){BJA_SetHeadMetaViewport('width=device-width, user-scalable=yes');return 2;}return 0;}
function BJA_SetHeadMetaViewport(c){var h=document.head;if(!h){return 0;}var m=h.querySelector('meta[name=viewport]');if(!m){m=document.createElement('meta');m.name='viewport';h.appendChild(m);}m.content=c;return 1;}
function QXJSBSDKINIT(){bj_InitCallToApp({s:0});qx_setupQXJSBridge(function(b){window.qx_appJSBridge=b;b.registerHandler(window.qxsdk.qx_appJSMSG,function(data,responseCallback){var m=ac_inner_app_msg_unpack(data);if(!m){return;}var r=qx_browser_Bridge_message_handler(m.i,m.c,m.p,m.hr);if(m.hr&&responseCallback){responseCallback(JSON.stringify(ac_inner_js_return_msg_pack(m.i,m.c,r.h,r.r)));}});bj_InitCallToApp({s:1});bj_InitCallToApp({s:8});});}
function QX_DOMContentLoaded_tasks(){var f=window.qxsdk.fn.ac_sdk_DOMContentLoaded||window.ac_sdk_DOMContentLoaded;if(BJA_isfunction(f)){try{f();}catch(e){qx_console(e);}}}
function QX_WINDOWOnload_tasks(){bj_InitCallToApp({s:10});var f=window.qxsdk.fn.ac_sdk_windowOnload||window.ac_sdk_windowOnload;if(BJA_isfunction(f)){try{f();}catch(e){qx_console(e);}}}
function QX_WINDOWInit_tasks(){try{window.addEventListener('load',function(){try{QX_WINDOWOnload_tasks();}catch(e){qx_console(e);}});}catch(e){bj_InitCallToApp({s:10,d:'add windows event failed!'});}
if(document){document.addEventListener('DOMContentLoaded',function(){bj_InitCallToApp({s:3});try{BJARefreshTheme();}catch(e){}try{QX_DOMContentLoaded_tasks();}catch(e){qx_console(e);}bj_InitCallToApp({s:4});});}else{bj_InitCallToApp({s:3,d:'add document event failed'});}bj_InitCallToApp({s:2});}
function QX_WebStart_tasks(){QXJSSDKUtilsINIT(true,function(cmd,value,msg){if(cmd==='subwin_info'){BJAInitSynSubWindow(value);}else if(cmd==='subDOMContentLoaded'){qx_synConfigToSubWindow(msg.senderinfo);}else{qx_console('not recognised '+cmd);}},false,false);
qx_console('jsk main start');try{QXJSBSDKINIT();}catch(e){qx_console(e);}try{QX_WINDOWInit_tasks();}catch(e){qx_console(e);}var f=window.qxsdk.fn.ac_sdk_main_run_start||window.ac_sdk_main_run_start;if(BJA_isfunction(f)){try{f();}catch(e){}}}
function QX_WebFinished_tasks(){qx_console('jsk main finished');bj_InitCallToApp({s:9});try{bj_EventCallToApp('j2a_viewport',{f:window.QXThemset.setfit,ex:ac_setScalesPageToFit()});}catch(e){}try{BJA_whiteScreenCheck(1);}catch(e){}var f=window.qxsdk.fn.ac_sdk_main_run_finished||window.ac_sdk_main_run_finished;if(BJA_isfunction(f)){try{f();}catch(e){}}}
)JS";
}

std::string qxCoreJSMainStartCall() {
    return "try{ QX_WebStart_tasks(); } catch(e) { qx_console('web main start QX_WebStart_tasks undefine'); };";
}

std::string qxCoreJSMainFinishCall() {
    return "try{ QX_WebFinished_tasks(); } catch(e) { qx_console('QX_WebFinished_tasks undefine' + e); };";
}

std::string qxCoreJSFrameInit() {
    return R"JS(
(function(){try{QXJSSDKUtilsINIT(false,false,function(m,origin){if(m.cmd==='settheme'||m.cmd==='setconfig'){qx_setWindowMainOrigin(origin);if(m.value&&m.value.t>0){window.QXThemset.themeid=m.value.t;}}else if(m.cmd==='setjscode'){}},function(ev){if(ev==='DOMContentLoaded'){qx_subWinPostMessageToMainWindow('subDOMContentLoaded','1');}});}catch(e){qx_console(e);}
if(!qx_isMainWindow()){bj_InitCallToApp({s:100,m:0,u:window.location.href,suborigin:window.location.origin});qx_console('sub_start');var f=window.jsb_sdk_sub_run_start||(window.qxsdk&&window.qxsdk.fn.jsb_sdk_sub_run_start);if(BJA_isfunction(f)){try{f();}catch(e){}}}})();
)JS";
}

std::string qxCoreJSFrameFinish() {
    return "(function(){if(window.top!==window){bj_InitCallToApp({s:200,m:0,u:window.location.href,suborigin:window.location.origin});"
           "qx_console('sub_finished');var f=window.jsb_sdk_sub_run_finished||(window.qxsdk&&window.qxsdk.fn.jsb_sdk_sub_run_finished);"
           "if(typeof f==='function'){try{f();}catch(e){}}}})();";
}

}  // namespace lunvex
