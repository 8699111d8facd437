# fish completion for zmimport: its options, and the models it reads.
# Installed under each name of the program: the name is the file's.
set -l name (string replace -r '\\.fish$' '' -- (path basename (status filename)))
complete -c $name -f
complete -c $name -s h -l help -d 'print the help and exit'
complete -c $name -l version -d 'print the version and exit'
complete -c $name -l fit -x -d 'the largest coordinate to scale to'
complete -c $name -l scale -x -d 'the factor to scale by'
complete -c $name -l keep-origin -d 'keep the model where it is'
complete -c $name -l faces -x -d 'the most faces to keep'
complete -c $name -l no-distance-vertex -d "add no vertex for show's distance"
complete -c $name -l verbose -d "the importer's own log on standard error"
complete -c $name -s o -l output -x -a '(__zm_tools_files zm)' -d 'the ZM file to write'
complete -c $name -k -a '(__zm_tools_files obj stl ply off gltf glb fbx dae 3ds 3mf x3d wrl ase lwo ms3d md2 md3 ac x)'
