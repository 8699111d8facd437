# fish completion for zminfo: its options, and the objects and models it reports on.
# Installed under each name of the program: the name is the file's.
set -l name (string replace -r '\\.fish$' '' -- (path basename (status filename)))
complete -c $name -f
complete -c $name -s h -l help -d 'print the help and exit'
complete -c $name -l version -d 'print the version and exit'
complete -c $name -l json -d 'one JSON array for scripts'
complete -c $name -s o -l output -x -a '(__fish_complete_path (commandline -ct))' -d 'the file to write the report to'
complete -c $name -k -a '(__zm_tools_files zm dxf obj stl ply off gltf glb fbx dae 3ds 3mf x3d wrl ase lwo ms3d md2 md3 ac x)'
