// Serves the site on 127.0.0.1: `node serve.mjs SITE [PORT]`. Files go gzip-compressed to a
// browser that takes it, as a phone's server would send them.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, sep } from "node:path";
import { gzipSync } from "node:zlib";

const site = normalize(process.argv[2] || "build-web/site");
const port = Number(process.argv[3] || process.env.PORT || 8080);
const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png",
  ".webmanifest": "application/manifest+json", ".json": "application/json",
};
const zipped = new Map();

createServer(async (req, res) => {
  const path = decodeURIComponent(new URL(req.url, "http://x").pathname);
  const file = normalize(join(site, path.endsWith("/") ? path + "index.html" : path));
  if (file !== site && !file.startsWith(site + sep)) {
    res.writeHead(403).end();
    return;
  }
  let body, key;
  try {
    body = await readFile(file);
    key = file + ":" + (await stat(file)).mtimeMs;
  } catch {
    res.writeHead(404, { "content-type": "text/plain" }).end("not found\n");
    return;
  }
  const headers = { "content-type": types[extname(file)] || "application/octet-stream", "cache-control": "no-cache" };
  if (/\bgzip\b/.test(req.headers["accept-encoding"] || "")) {
    // Kept per file version: a rebuilt site is served as it now is.
    if (!zipped.has(key)) zipped.set(key, gzipSync(body, { level: 9 }));
    body = zipped.get(key);
    headers["content-encoding"] = "gzip";
  }
  headers["content-length"] = body.length;
  res.writeHead(200, headers).end(req.method === "HEAD" ? undefined : body);
}).listen(port, "127.0.0.1", () => console.log(`Tessel on http://127.0.0.1:${port}/`));
