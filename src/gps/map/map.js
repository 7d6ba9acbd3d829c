// The GPS tab's map. The program calls fixed_position(), my_setzoom() and
// my_setMapType(); positions are GPS (WGS-84) longitude and latitude and are
// translated to the tiles' coordinates before the marker moves. The track
// comes through track_set() and track_add().
var BMAP_NORMAL_MAP = "normal";
var BMAP_HYBRID_MAP = "hybrid";

var map = null;
var marker = null;
var gpsPoint = L.latLng(39.915, 116.4035);
var mapPoint = gpsPoint;
var gpszoom = 10;
var drawnCount = 0;
// The calls the program made, newest last, for whoever wants to check them
// (the last 1000: a receiver makes one every fix, for hours).
var marluneCalls = [];
// The track as the program sent it, [latitude, longitude] in WGS-84, and
// the heading at its newest point (degrees; -1 unknown) while moving.
var trackPoints = [];
var trackLine = null;
var trackHead = null;
var trackCourse = -1;
var trackSpeed = -1;
var headLook = ""; // headLookNow() when the head was last drawn

function recordCall(call) {
  marluneCalls.push(call);
  if (marluneCalls.length > 1000)
    marluneCalls.shift();
}

function tileLayers(type) {
  var options = { maxZoom: 19, attribution: MARLUNE_MAP.attribution };
  var urls = type === BMAP_HYBRID_MAP
      ? [MARLUNE_MAP.satelliteTiles, MARLUNE_MAP.labelTiles]
      : [MARLUNE_MAP.normalTiles];
  var layers = [];
  urls.forEach(function (url) {
    if (url)
      layers.push(L.tileLayer(url, options));
  });
  return L.layerGroup(layers);
}

// Animations are off: a board's snapshot shows where the map settled, not
// a frame of a pan.
function createMap(type, center, zoom) {
  if (map)
    map.remove();
  map = L.map("allmap", {
    center: center, zoom: zoom, zoomControl: false,
    dragging: true, scrollWheelZoom: true, doubleClickZoom: true, keyboard: true,
    fadeAnimation: false, zoomAnimation: false, markerZoomAnimation: false
  });
  L.control.zoom({ position: "topleft" }).addTo(map);
  L.control.scale({ position: "bottomright", imperial: false }).addTo(map);
  var normal = tileLayers(BMAP_NORMAL_MAP);
  var hybrid = tileLayers(BMAP_HYBRID_MAP);
  (type === BMAP_HYBRID_MAP ? hybrid : normal).addTo(map);
  var types = {};
  types["地图"] = normal;
  types["卫星"] = hybrid;
  L.control.layers(types, null, { position: "topright" }).addTo(map);
  drawTrack();
}

// The standard WGS-84 to GCJ-02 offset; outside China both are the same.
var GCJ_A = 6378245.0;
var GCJ_EE = 0.00669342162296594323;

function gcjLat(x, y) {
  var r = -100.0 + 2.0 * x + 3.0 * y + 0.2 * y * y + 0.1 * x * y + 0.2 * Math.sqrt(Math.abs(x));
  r += (20.0 * Math.sin(6.0 * x * Math.PI) + 20.0 * Math.sin(2.0 * x * Math.PI)) * 2.0 / 3.0;
  r += (20.0 * Math.sin(y * Math.PI) + 40.0 * Math.sin(y / 3.0 * Math.PI)) * 2.0 / 3.0;
  r += (160.0 * Math.sin(y / 12.0 * Math.PI) + 320.0 * Math.sin(y * Math.PI / 30.0)) * 2.0 / 3.0;
  return r;
}

function gcjLng(x, y) {
  var r = 300.0 + x + 2.0 * y + 0.1 * x * x + 0.1 * x * y + 0.1 * Math.sqrt(Math.abs(x));
  r += (20.0 * Math.sin(6.0 * x * Math.PI) + 20.0 * Math.sin(2.0 * x * Math.PI)) * 2.0 / 3.0;
  r += (20.0 * Math.sin(x * Math.PI) + 40.0 * Math.sin(x / 3.0 * Math.PI)) * 2.0 / 3.0;
  r += (150.0 * Math.sin(x / 12.0 * Math.PI) + 300.0 * Math.sin(x / 30.0 * Math.PI)) * 2.0 / 3.0;
  return r;
}

function wgs84ToGcj02(p) {
  if (p.lng < 72.004 || p.lng > 137.8347 || p.lat < 0.8293 || p.lat > 55.8271)
    return p;
  var dLat = gcjLat(p.lng - 105.0, p.lat - 35.0);
  var dLng = gcjLng(p.lng - 105.0, p.lat - 35.0);
  var radLat = p.lat / 180.0 * Math.PI;
  var magic = Math.sin(radLat);
  magic = 1 - GCJ_EE * magic * magic;
  var sqrtMagic = Math.sqrt(magic);
  dLat = (dLat * 180.0) / ((GCJ_A * (1 - GCJ_EE)) / (magic * sqrtMagic) * Math.PI);
  dLng = (dLng * 180.0) / (GCJ_A / sqrtMagic * Math.cos(radLat) * Math.PI);
  return L.latLng(p.lat + dLat, p.lng + dLng);
}

// Asynchronous like a map service's converter.
function translatePoint(point, callback) {
  var converted = MARLUNE_MAP.coordinates === "GCJ02" ? wgs84ToGcj02(point) : point;
  setTimeout(function () { callback(converted); }, 0);
}

// Whether the map centred on point at zoom would look as it does: a
// receiver mostly moves less than a pixel from one fix to the next, and a
// map redrawn for nothing costs as much as a real move.
function looksTheSame(point, zoom) {
  if (!marker || zoom !== map.getZoom())
    return false;
  var p = map.project(point, zoom).round();
  return p.equals(map.project(map.getCenter(), zoom).round())
      && p.equals(map.project(marker.getLatLng(), zoom).round());
}

function translateCallback(point) {
  mapPoint = point;
  var n = ++drawnCount;
  if (looksTheSame(point, gpszoom)) {
    marker.setLatLng(point);
    console.log("marlune-map-drawn " + n);
    return;
  }
  if (marker)
    marker.setLatLng(point);
  else
    marker = L.marker(point).addTo(map);
  map.setView(point, gpszoom, { animate: false });
  // Two frames after its picture has loaded the moved marker is on screen;
  // the program waits for this line before it takes a snapshot.
  var drawn = function () {
    requestAnimationFrame(function () {
      requestAnimationFrame(function () { console.log("marlune-map-drawn " + n); });
    });
  };
  var icon = marker.getElement();
  if (icon && !icon.complete)
    icon.addEventListener("load", drawn, { once: true });
  else
    drawn();
}

function trackLatLng(p) {
  var ll = L.latLng(p[0], p[1]);
  return MARLUNE_MAP.coordinates === "GCJ02" ? wgs84ToGcj02(ll) : ll;
}

// An arrow along the course while moving, a dot when standing.
function drawHead() {
  if (trackHead)
    trackHead.remove();
  trackHead = null;
  headLook = headLookNow();
  if (!trackPoints.length)
    return;
  var at = trackLatLng(trackPoints[trackPoints.length - 1]);
  if (trackSpeed > 0 && trackCourse >= 0) {
    var arrow = '<svg width="22" height="22" viewBox="-11 -11 22 22" style="transform:rotate('
        + trackCourse + 'deg)"><path d="M0,-10 L6.5,8 L0,4 L-6.5,8 Z" fill="#e4572e" '
        + 'stroke="white" stroke-width="1.5"/></svg>';
    trackHead = L.marker(at, {
      icon: L.divIcon({ className: "marlune-heading", html: arrow, iconSize: [22, 22],
                        iconAnchor: [11, 11] }),
      interactive: false, keyboard: false, zIndexOffset: 1000
    });
  } else {
    trackHead = L.circleMarker(at, { radius: 4, color: "white", weight: 1.5,
                                     fillColor: "#e4572e", fillOpacity: 1, interactive: false });
  }
  trackHead.addTo(map);
}

// What the head looks like on screen: its pixel, and the arrow's course to
// a degree (a smaller turn moves its tip by less than a pixel) or a dot.
function headLookNow() {
  if (!trackPoints.length)
    return "";
  var zoom = map.getZoom();
  var p = map.project(trackLatLng(trackPoints[trackPoints.length - 1]), zoom).round();
  var moving = trackSpeed > 0 && trackCourse >= 0;
  return zoom + ":" + p.x + "," + p.y + ":" + (moving ? Math.round(trackCourse) : "dot");
}

function drawTrack() {
  if (trackLine)
    trackLine.remove();
  trackLine = L.polyline(trackPoints.map(trackLatLng),
                         { color: "#e4572e", weight: 3, opacity: 0.85, interactive: false });
  trackLine.addTo(map);
  drawHead();
}

// The whole track, replacing the one shown.
function track_set(points, course, speed) {
  trackPoints = points;
  trackCourse = course;
  trackSpeed = speed;
  drawTrack();
}

// Points after the last ones sent. The line is drawn once for all of them,
// and not at all while they stay on the pixel of its end: a receiver
// standing or crawling would otherwise have the map repainted for nothing
// (the points are kept in the line, drawn with the next change or move).
function track_add(points, course, speed) {
  var latlngs = trackLine.getLatLngs();
  var zoom = map.getZoom();
  var end = latlngs.length ? map.project(latlngs[latlngs.length - 1], zoom).round() : null;
  var changed = !end;
  for (var i = 0; i < points.length; ++i) {
    var ll = trackLatLng(points[i]);
    trackPoints.push(points[i]);
    latlngs.push(ll);
    if (!changed && !map.project(ll, zoom).round().equals(end))
      changed = true;
  }
  if (changed)
    trackLine.setLatLngs(latlngs);
  trackCourse = course;
  trackSpeed = speed;
  if (changed || headLookNow() !== headLook)
    drawHead();
}

function fixed_position(x, y) {
  recordCall("fixed_position(" + x + "," + y + ")");
  gpsPoint = L.latLng(y, x);
  gpszoom = map.getZoom();
  translatePoint(gpsPoint, translateCallback);
}

function my_setzoom(z) {
  recordCall("my_setzoom(" + z + ")");
  gpszoom = z;
  translatePoint(gpsPoint, translateCallback);
}

function my_setMapType(type) {
  recordCall("my_setMapType(" + type + ")");
  marker = null;
  createMap(type, mapPoint, gpszoom);
}

createMap(BMAP_NORMAL_MAP, L.latLng(39.915, 116.4035), 12);
