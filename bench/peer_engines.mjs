// What the peers' scripts share: DuckDB and Polars loaded from the node_modules that
// bench/paired.sh installed (NODE_PATH), each on as many threads as asked.
import { createRequire } from 'node:module';

const require = createRequire(`${process.env.NODE_PATH}/`);

// Runs `queries.duckdb(connection)` or `queries.polars(pl)` for `engine` on `threads` threads.
export async function runPeer(engine, threads, queries) {
  if (engine === 'duckdb') {
    const { DuckDBInstance } = require('@duckdb/node-api');
    const instance = await DuckDBInstance.create(':memory:', { threads });
    await queries.duckdb(await instance.connect());
  } else if (engine === 'polars') {
    // Polars takes its thread count from the environment when it is loaded.
    process.env.POLARS_MAX_THREADS = threads;
    await queries.polars(require('nodejs-polars'));
  } else {
    throw new Error(`no such peer: ${engine}`);
  }
}
